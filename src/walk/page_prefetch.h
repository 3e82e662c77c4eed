// Reading pages ahead of the exploration. The walk of a site is depth-first
// and reads one page at a time, but the pages it will come to next are known
// as soon as their parent has been read: their links. A TPage_Prefetch reads
// and inspects those pages on a thread of its own, the most recently asked
// for first (which is the order a depth-first walk needs them in), while the
// walk goes on with the pages it has. A page depends only on its file and the
// inspection settings, so a page read ahead is the same as one read when the
// walk reaches it.
//
// The walk stays the only one that decides which pages exist: it takes a page
// read ahead, or reads it itself when it was not asked for or not begun yet.
// Pages read ahead and never taken are simply dropped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "inspection/html_page.h"
#include "inspection/inspection_settings.h"

namespace brindle {

/// Reads and inspects pages ahead of the walk, on one thread of its own.
class TPage_Prefetch {
public:
    /// Starts the reading thread; every page is read with `settings`. While
    /// `paused` is true no page is begun ahead of the walk (a slowed walk
    /// leaves the processor to everything else); `paused` must outlive this.
    TPage_Prefetch(const TInspection_Settings& settings, const std::atomic<bool>& paused);
    /// Stops the reading thread (a page being read is finished first) and
    /// drops every page not taken.
    ~TPage_Prefetch();
    TPage_Prefetch(const TPage_Prefetch&) = delete;
    TPage_Prefetch& operator=(const TPage_Prefetch&) = delete;

    /// Asks for the pages of `paths` (absolute, normalised), which the walk
    /// will take in that order after anything asked for earlier. A path asked
    /// for already is not asked for again.
    void Request(const std::vector<std::string>& paths);

    /// The page for `path`, read and unloaded, when it was asked for: waits
    /// while it is being read, and meanwhile reads other pages asked for.
    /// Null when it was not asked for, when its reading had not begun (it is
    /// then no longer read ahead), when the facts of its file could not be
    /// read (the warning is the walk's to show) or when reading it failed; the
    /// caller then reads it itself.
    std::unique_ptr<THtml_Page> Take(const std::string& path);

private:
    enum class TRead_State : unsigned char { Waiting, Reading, Done };
    struct TEntry {
        TRead_State State = TRead_State::Waiting;
        std::unique_ptr<THtml_Page> Page;
    };

    /// The reading thread: reads the latest page asked for until stopped.
    void Run();
    /// Takes the latest page asked for that still waits and reads it,
    /// unlocking `lock` meanwhile; false when none waits.
    bool Read_Next(std::unique_lock<std::mutex>& lock);
    /// The page of path, read and unloaded; null when the facts of its file
    /// could not be read or reading threw.
    std::unique_ptr<THtml_Page> Read(const std::string& path) const;

    const TInspection_Settings Settings;
    const std::atomic<bool>& Paused;
    std::mutex Lock;
    std::condition_variable Changed;
    /// Paths asked for, the next to read last.
    std::vector<std::string> Pending;
    std::unordered_map<std::string, TEntry> Entries;
    bool Stopping = false;
    std::thread Reader;
};

}  // namespace brindle
