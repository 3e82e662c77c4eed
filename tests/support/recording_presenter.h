// Test support: a message presenter that records every message it is handed
// and answers as the test told it, and a guard that installs one for the
// length of a test and puts the previous presenter back afterwards.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "messages/message_boxes.h"

namespace brindle {

/// Records messages; answers with the queued results in order, then as Esc
/// would (the result of the box's cancel button). Safe to use from several
/// threads.
class TRecording_Presenter final : public TMessage_Presenter {
public:
    TMessage_Result Present(const TMessage_Request& request) override {
        const std::lock_guard<std::mutex> lock(Lock);
        Requests.push_back(request);
        if (Answers.empty()) return Unattended_Result(request.Buttons);
        const TMessage_Result answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    /// Queues the answer to a later message.
    void Answer(TMessage_Result result) {
        const std::lock_guard<std::mutex> lock(Lock);
        Answers.push_back(result);
    }

    /// A copy of the messages handed in so far, in order.
    std::vector<TMessage_Request> Messages() const {
        const std::lock_guard<std::mutex> lock(Lock);
        return Requests;
    }

private:
    mutable std::mutex Lock;
    std::vector<TMessage_Request> Requests;
    std::deque<TMessage_Result> Answers;
};

/// Installs a recording presenter while it lives.
class TScoped_Recording_Presenter {
public:
    TScoped_Recording_Presenter()
        : Presenter(std::make_shared<TRecording_Presenter>()), Previous(Set_Message_Presenter(Presenter)) {}
    ~TScoped_Recording_Presenter() { Set_Message_Presenter(Previous); }
    TScoped_Recording_Presenter(const TScoped_Recording_Presenter&) = delete;
    TScoped_Recording_Presenter& operator=(const TScoped_Recording_Presenter&) = delete;

    TRecording_Presenter& operator*() const { return *Presenter; }
    TRecording_Presenter* operator->() const { return Presenter.get(); }

private:
    std::shared_ptr<TRecording_Presenter> Presenter;
    std::shared_ptr<TMessage_Presenter> Previous;
};

}  // namespace brindle
