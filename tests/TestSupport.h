// Helpers shared by the tests: recording failure reports, temporary folders.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ErrorReport.h"

// Records every failure report while it lives, instead of showing boxes.
class ErrorRecorder {
public:
    ErrorRecorder()
    {
        ErrorReport::SetSink([this](const std::u16string& t) { texts.push_back(t); });
    }
    ~ErrorRecorder() { ErrorReport::SetSink({}); }
    std::vector<std::u16string> texts;
};

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Writes bytes to a file; creates the parent folders.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFileBytes(const std::string& path);
