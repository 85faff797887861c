// A fresh game folder for one launcher run, and a second folder elsewhere to start the
// launcher from. Both live in a new folder under the temporary folder, removed at the end.
// Made and read through the Unicode calls, so that a name holds its characters whatever
// the ANSI code page of the run.
#pragma once

#include <string>

namespace e2e {

class GameFolder {
  public:
    // `game_subfolders`: the game folder's path below the new folder, levels separated
    // by "/".
    explicit GameFolder(const std::wstring& game_subfolders);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    bool Ok() const { return ok_; }
    // Adds folder levels of Japanese names below the game folder until `program_name`
    // in it has a full path of exactly `program_path_length` characters.
    bool Deepen(size_t program_path_length, const std::wstring& program_name);
    // Full paths, each with its closing "\".
    const std::wstring& Root() const { return root_; }
    const std::wstring& Game() const { return game_; }
    const std::wstring& Elsewhere() const { return elsewhere_; }
    // Leave everything in place to look at after a failure.
    void Keep() { keep_ = true; }

  private:
    bool ok_ = false;
    bool keep_ = false;
    std::wstring root_;
    std::wstring game_;
    std::wstring elsewhere_;
};

}  // namespace e2e
