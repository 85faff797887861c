// A fresh game folder for one launcher run, and a second folder elsewhere to start the
// launcher from. Both live in a new folder under the temporary folder, removed at the end.
// Made and read through the Unicode calls, so that a name holds its characters whatever
// the ANSI code page of the run.
#pragma once

#include <string>
#include <vector>

namespace e2e {

class GameFolder {
  public:
    // `game_subfolders`: the game folder's path below the new folder, levels separated
    // by "/".
    explicit GameFolder(const std::wstring& game_subfolders);
    // The same in code page 932 bytes (a "\" byte may be half of a character).
    explicit GameFolder(const std::string& game_subfolders);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    bool Ok() const { return ok_; }
    // Adds folder levels of Japanese names below the game folder until `program_name`
    // in it has a full path of exactly `program_path_length` characters.
    bool Deepen(size_t program_path_length, const std::wstring& program_name);
    // Full paths, each with its closing "\".
    const std::wstring& RootW() const { return root_; }
    const std::wstring& GameW() const { return game_; }
    const std::wstring& ElsewhereW() const { return elsewhere_; }
    // The same in the ANSI code page: only for names that it holds.
    std::string Game() const;
    std::string Elsewhere() const;
    // Leave everything in place to look at after a failure.
    void Keep() { keep_ = true; }

  private:
    bool ok_ = false;
    bool keep_ = false;
    std::wstring root_;
    std::wstring game_;
    std::wstring elsewhere_;
};

bool WriteBytes(const std::string& path, const std::string& bytes);
bool WriteBytes(const std::wstring& path, const std::string& bytes);
// False when the file can't be read, e.g. because there is none.
bool ReadBytes(const std::string& path, std::string* bytes);
bool ReadBytes(const std::wstring& path, std::string* bytes);
bool FileExists(const std::string& path);
bool FileExists(const std::wstring& path);
bool RemoveTree(const std::wstring& folder);
// Every file below `folder` (which ends with "\") whose name begins with `prefix`.
std::vector<std::wstring> FindFiles(const std::wstring& folder, const std::wstring& prefix);
// A program's path as the driver is given it (a Linux path under Wine) as a Windows path.
std::string WindowsPath(const char* path);

// UTF-16 and back, for texts written to files.
std::wstring FromUtf8(const std::string& bytes);
std::string ToUtf8(const std::wstring& text);

}  // namespace e2e
