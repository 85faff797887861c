// A fresh game folder for one launcher run, and a second folder elsewhere to start the
// launcher from. Both live in a new folder under the temporary folder, removed at the end.
#pragma once

#include <string>

namespace e2e {

class GameFolder {
  public:
    // `game_subfolders`: the game folder's path below the new folder, levels separated
    // by "/" (a "\" byte may be half of a code page 932 character).
    explicit GameFolder(const std::string& game_subfolders);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    bool Ok() const { return ok_; }
    // Full paths, each with its closing "\".
    const std::string& Game() const { return game_; }
    const std::string& Elsewhere() const { return elsewhere_; }
    // Leave everything in place to look at after a failure.
    void Keep() { keep_ = true; }

  private:
    bool ok_ = false;
    bool keep_ = false;
    std::string root_;
    std::string game_;
    std::string elsewhere_;
};

bool WriteBytes(const std::string& path, const std::string& bytes);
// False when the file can't be read, e.g. because there is none.
bool ReadBytes(const std::string& path, std::string* bytes);
bool FileExists(const std::string& path);
bool RemoveTree(const std::string& folder);
// A program's path as the driver is given it (a Linux path under Wine) as a Windows path.
std::string WindowsPath(const char* path);

}  // namespace e2e
