#include "platform/testing/desktop/programstack.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <memory>
#include <sstream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform::testing {

namespace {

constexpr int kFramesAtMost = 64;
void* g_frames[kFramesAtMost];
std::atomic<int> g_frameCount{-1};
std::atomic<int> g_thread{0};

int stackSignal()
{
    return SIGRTMIN + 4;
}

// On the interrupted thread: only its return addresses, nothing that loads or allocates.
void takeStack(int)
{
    const int saved = errno;
    g_frameCount = backtrace(g_frames, kFramesAtMost);
    errno = saved;
}

std::string demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? text.get() : name;
}

// Function and place of each offset into the test program itself, by its debug information
// (addr2line, of binutils: a build machine has it); empty where it cannot tell.
std::vector<std::string> placesInProgram(const std::vector<unsigned long>& offsets)
{
    std::vector<std::string> places(offsets.size());
    char self[4096] = {};
    if (offsets.empty() || readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return places;
    std::ostringstream command;
    command << "addr2line -f -C -e '" << self << "'";
    for (const unsigned long offset : offsets)
        command << " 0x" << std::hex << offset;
    FILE* answer = popen(command.str().c_str(), "r");
    if (!answer)
        return places;
    char function[4096], place[4096];
    for (std::string& p : places) {
        if (!std::fgets(function, sizeof function, answer) || !std::fgets(place, sizeof place, answer))
            break;
        std::string f(function), where(place);
        f.erase(f.find_last_not_of('\n') + 1);
        where.erase(where.find_last_not_of('\n') + 1);
        if (f != "??")
            p = f + (where.rfind("??", 0) == 0 ? std::string() : " at " + where);
    }
    pclose(answer);
    return places;
}

} // namespace

void prepareStackOfThisThread()
{
    void* warm[2];
    backtrace(warm, 2);   // (the first call loads the unwinder)
    g_thread = int(syscall(SYS_gettid));
    struct sigaction action {};
    action.sa_handler = takeStack;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(stackSignal(), &action, nullptr);
}

std::string stackOfPreparedThread()
{
    if (g_thread == 0)
        return "  (not known)\n";
    g_frameCount = -1;
    if (syscall(SYS_tgkill, getpid(), int(g_thread), stackSignal()) != 0)
        return "  (the thread is gone)\n";
    const auto asked = std::chrono::steady_clock::now();
    while (g_frameCount < 0 && std::chrono::steady_clock::now() - asked < std::chrono::seconds(1))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int count = g_frameCount;
    if (count < 0)
        return "  (the thread does not answer)\n";
    // The program's own frames by its debug information; a library's by its exported names.
    Dl_info program{};
    dladdr(reinterpret_cast<void*>(&stackOfPreparedThread), &program);
    std::vector<Dl_info> frames(count);
    std::vector<unsigned long> offsets;
    std::vector<int> placeOf(count, -1);
    for (int i = 0; i < count; ++i) {
        // (a return address: the call lies just before it)
        const auto address = reinterpret_cast<unsigned long>(g_frames[i]) - 1;
        if (!dladdr(reinterpret_cast<void*>(address), &frames[i]))
            frames[i] = Dl_info{};
        else if (frames[i].dli_fbase == program.dli_fbase) {
            placeOf[i] = int(offsets.size());
            offsets.push_back(address - reinterpret_cast<unsigned long>(program.dli_fbase));
        }
    }
    const std::vector<std::string> places = placesInProgram(offsets);
    std::string text;
    // (the first two frames are the signal's: its handler and the kernel's return to the thread)
    for (int i = 2; i < count; ++i) {
        const Dl_info& f = frames[i];
        std::string line;
        if (placeOf[i] >= 0) {
            line = places[placeOf[i]];
        } else if (f.dli_fname) {
            const std::string module = f.dli_fname;
            line = (f.dli_sname ? demangled(f.dli_sname) : std::string("?")) + " in "
                   + module.substr(module.find_last_of('/') + 1);
        }
        text += "  #" + std::to_string(i - 2) + " " + (line.empty() ? "?" : line) + "\n";
    }
    return text;
}

} // namespace platform::testing
