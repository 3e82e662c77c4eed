#include "walk/page_prefetch.h"

#include <chrono>
#include <exception>
#include <utility>

#include "core/file_path.h"
#include "links/url_file.h"

namespace brindle {

namespace {
constexpr std::chrono::milliseconds Pause_Poll{5};
}  // namespace

TPage_Prefetch::TPage_Prefetch(const TInspection_Settings& settings, const std::atomic<bool>& paused)
    : Settings(settings), Paused(paused), Reader([this] { Run(); }) {}

TPage_Prefetch::~TPage_Prefetch() {
    {
        const std::lock_guard<std::mutex> lock(Lock);
        Stopping = true;
    }
    Changed.notify_all();
    Reader.join();
}

void TPage_Prefetch::Request(const std::vector<std::string>& paths) {
    bool added = false;
    {
        const std::lock_guard<std::mutex> lock(Lock);
        // The stack is read from its end: the first path of the list goes last.
        for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
            if (!Entries.try_emplace(*path).second) continue;
            Pending.push_back(*path);
            added = true;
        }
    }
    if (added) Changed.notify_all();
}

std::unique_ptr<THtml_Page> TPage_Prefetch::Take(const std::string& path) {
    std::unique_lock<std::mutex> lock(Lock);
    for (;;) {
        const auto found = Entries.find(path);
        if (found == Entries.end()) return nullptr;
        switch (found->second.State) {
            case TRead_State::Waiting:
                // Not begun: the caller reads it now, and it is left off the stack.
                Entries.erase(found);
                return nullptr;
            case TRead_State::Done: {
                std::unique_ptr<THtml_Page> page = std::move(found->second.Page);
                Entries.erase(found);
                return page;
            }
            case TRead_State::Reading:
                // Rather than wait idle, read another page the walk will want.
                if (Paused.load() || !Read_Next(lock)) Changed.wait(lock);
                break;
        }
    }
}

void TPage_Prefetch::Run() {
    // The pages of a site link to the same few files: each is looked at once on this thread too.
    const TFile_Facts_Cache file_facts;
    std::unique_lock<std::mutex> lock(Lock);
    while (!Stopping) {
        if (Paused.load()) {
            // Nobody says when the pause ends: look again a little later.
            Changed.wait_for(lock, Pause_Poll);
            continue;
        }
        if (!Read_Next(lock)) Changed.wait(lock);
    }
}

bool TPage_Prefetch::Read_Next(std::unique_lock<std::mutex>& lock) {
    while (!Pending.empty()) {
        const std::string path = std::move(Pending.back());
        Pending.pop_back();
        const auto found = Entries.find(path);
        // Taken by the walk before its reading began.
        if (found == Entries.end() || found->second.State != TRead_State::Waiting) continue;
        found->second.State = TRead_State::Reading;
        lock.unlock();
        std::unique_ptr<THtml_Page> page = Read(path);
        lock.lock();
        // Entries are erased only once done, so the entry is still there.
        TEntry& entry = Entries.at(path);
        entry.Page = std::move(page);
        entry.State = TRead_State::Done;
        Changed.notify_all();
        return true;
    }
    return false;
}

std::unique_ptr<THtml_Page> TPage_Prefetch::Read(const std::string& path) const {
    try {
        // A page whose file the system will not tell about warns the user as
        // it is made. It is left to the walk, which warns only for a page it
        // comes to: a page read ahead may never be walked.
        const TURL_File source(path);
        if (source.Access_Failed) return nullptr;
        auto page = std::make_unique<THtml_Page>(source, Settings);
        page->Unload();
        return page;
    } catch (const std::exception&) {
        // The walk reads the page again itself and meets the failure there.
        return nullptr;
    }
}

}  // namespace brindle
