// Helpers shared by the tests: recording failure reports, temporary folders, child processes and
// the files they leave.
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

// A copy of this test program (or another program) run as a child with extra environment entries
// ("NAME=value") and arguments; ended by its id.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env);
    // Another program, its standard output and error into a file (none: this process's own).
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const std::string& outputFile);
    ~ChildProcess();  // kills a child that is still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    bool started() const { return pid_ > 0; }
    // True once the child has ended (its status is kept).
    bool Poll();
    void Kill();
    int exitStatus() const { return status_; }

    int pid() const { return pid_; }

private:
    void Spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& outputFile);

    int pid_ = -1;
    int status_ = -1;
    bool ended_ = false;
};

// Writes bytes to a file; creates the parent folders.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// The value of an environment variable, or `fallback` when it is not set.
std::string Env(const char* name, const char* fallback = "");
// A whole text file ("" when it cannot be read).
std::string ReadAll(const std::string& path);

// The process's resident set now (kB), from /proc/self/statm; -1 when it cannot be read.
long ResidentKb();
// Writes a text file under another name and renames it into place: a reader in another process
// finds either none or all of it.
void WriteAtomically(const std::string& path, const std::string& text);

// One line of a networked machine's step stream ("scene step hash": the world's hash before each
// lockstep step), as the tournament driver writes it.
struct StepLine {
    int scene = 0;
    unsigned step = 0;
    std::string hash;
    bool operator==(const StepLine&) const = default;
};
std::vector<StepLine> ReadSteps(const std::string& path);
