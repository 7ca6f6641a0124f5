// Helpers shared by the tests.
#include "TestSupport.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Gives the tests temporary folders, whole-file reads and writes, child processes and a memory
// reading. Both ChildProcess constructors go through Spawn; from then on pid_ and ended_ decide
// what Poll, Kill and the destructor may do, so a child is not signalled once it has been reaped.
// The file readers give an empty result for a file that cannot be opened.
extern char** environ;

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    // The random number keeps test processes running side by side apart, the counter the folders
    // within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("hs_test_" + std::to_string(std::random_device{}()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    // The error code overload is used because an exception leaving a destructor would end the
    // whole test run.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    Spawn(std::filesystem::read_symlink("/proc/self/exe").string(), args, env, "");
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, const std::string& outputFile)
{
    Spawn(program, args, env, outputFile);
}

void ChildProcess::Spawn(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env, const std::string& outputFile)
{
    // Both stores are filled completely before pointers into them are taken: a vector that grows
    // moves its strings, and the pointers would dangle.
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> argv, envp;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
        // Output is opened first and then copied to descriptor 2, so both streams share one file
        // position and do not overwrite each other.
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    // On failure pid_ stays -1: started() is false and Poll() reports an end at once.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0 && !ended_) Kill();
}

bool ChildProcess::Poll()
{
    if (pid_ <= 0 || ended_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        // This is the raw wait status: on Linux an exit code of 3 is kept as 768, a death by
        // SIGKILL as 9.
        status_ = status;
    }
    return ended_;
}

void ChildProcess::Kill()
{
    if (pid_ <= 0 || ended_) return;
    kill(pid_, SIGKILL);
    int status = 0;
    // Waits without WNOHANG, so the child is gone and leaves no zombie when Kill returns.
    waitpid(pid_, &status, 0);
    ended_ = true;
    status_ = status;
}

std::string Env(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAtomically(const std::string& path, const std::string& text)
{
    // The unnamed stream is closed at the end of this statement, so the text is written out before
    // the rename.
    std::ofstream(path + ".tmp") << text;
    std::filesystem::rename(path + ".tmp", path);
}

// Reading stops at the first line that does not parse; a last line cut off before its hash is left
// out.
std::vector<StepLine> ReadSteps(const std::string& path)
{
    std::vector<StepLine> v;
    std::ifstream in(path);
    StepLine s;
    while (in >> s.scene >> s.step >> s.hash) v.push_back(s);
    return v;
}

long ResidentKb()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    long size = 0, resident = 0;
    const int n = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    // The second number counts pages, taken as 4 kB each: 2560 pages give 10240.
    return n == 2 ? resident * 4 : -1;
}
