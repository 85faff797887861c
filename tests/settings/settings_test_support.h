// A scratch folder per test for the reader's and writer's file work, and helpers to put
// bytes in and read them back.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "fake_kernel.h"
#include "settings/mox_ini.h"

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
std::string FolderListing(const std::string& dir);  // names, sorted, one per line
// What a rewrite in place leaves of a file `old_length` bytes long: `text`, and where that
// is shorter, a blank line of spaces ended by CR LF up to the old length.
std::string RewrittenInPlace(const std::string& text, size_t old_length);

// Also checks that every file handle the test opened is closed again.
class SettingsFolder : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const char* name) const { return dir_ + "/" + name; }
    // Loads `bytes` as "kaz7.ini" into a record that starts full of garbage.
    int Load(const std::string& bytes, MoxIni& ini, const char* expected = "KAZ7");

    std::string dir_;
};
