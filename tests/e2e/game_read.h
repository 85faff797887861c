// What the stub game read of "kaz7.ini" as it started, and whether that was a settings file
// a launcher saved whole. The game opens the file once and never tries again: a moment in
// which a save shuts readers out, or shows them half a file, is a game started with the
// wrong settings. It reads as a game using the C runtime does (sharing reading and
// writing), or, when asked, as the game's own reader does: sharing nothing, so that any
// handle another program has open on the file at that instant shuts it out.
// Plain functions on bytes, so that their rows can be tested anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// The environment variable that asks the stub game for its record: the folder (with its
// closing "\") where it writes "<process id>.txt".
constexpr wchar_t kGameReadsVariable[] = L"KAZ7_STUB_READS";
// Set (to any value) beside it, the stub game opens the file as the game's own reader does:
// no sharing, one try, the size asked once and the whole file read in one call.
constexpr wchar_t kStrictReadVariable[] = L"KAZ7_STUB_STRICT_READ";

// The record of a read: the bytes, or the system's error when the file could not be read.
std::string ReadRecord(const std::string& bytes);
std::string UnreadableRecord(std::uint32_t error);

enum class GameRead {
    kComplete,    // exactly one of the files a launcher saved
    kUnreadable,  // the open or the read refused
    kIncomplete,  // empty, cut short, mixed, or a file no launcher saved
    kNoRecord,    // no record, or one that isn't a record
};

// Whether `bytes` is what kaz7.ini holds once `saved` was written: the text itself, or, where
// the file was rewritten in place over a longer one, the text and then a blank line of
// spaces (ended by CR LF when there is room) up to the old length.
bool IsSavedText(const std::string& bytes, const std::string& saved);

// Judges one record against the files the launchers saved.
GameRead JudgeGameRead(const std::string& record, const std::vector<std::string>& saved);

}  // namespace e2e
