#include "shell/bridge_core.h"

#include <map>
#include <utility>

#include "common/cancel.h"
#include "shell/bridge_protocol.h"

namespace tarnwick::shell {
namespace {

const char* const kNotTaken = "the bridge could not take the call";

}  // namespace

CallArguments CallArguments::copyOf(std::string text) {
    auto owned = std::make_shared<const std::string>(std::move(text));
    return CallArguments{*owned, owned};
}

// Shared with every task, so that a worker may end before or after the
// bridge. Everything but the table and the poster is the window thread's.
struct BridgeCore::Shared {
    struct InFlight {
        size_t operation;
        std::shared_ptr<CancelFlag> cancel;
        Deliver deliver;
    };

    const std::vector<Operation> operations;  // never changed, so workers read it freely
    const PostToUi post;
    const TrustsOrigin trusts;
    bool closed = false;
    uint64_t lastId = 0;
    std::map<uint64_t, InFlight> inFlight;

    Shared(std::vector<Operation> ops, PostToUi poster, TrustsOrigin trust)
        : operations(std::move(ops)), post(std::move(poster)), trusts(std::move(trust)) {}

    // A finished call's answer, unless the call was superseded or the bridge
    // closed while the answer was on its way.
    void settle(uint64_t id, const Result<std::string>& result) {
        auto it = inFlight.find(id);
        if (it == inFlight.end()) return;
        Deliver deliver = std::move(it->second.deliver);
        inFlight.erase(it);
        deliver(result);
    }

    // Takes the earlier calls of the operation out of flight, cancelled, and
    // answers their Deliver for the caller to call. newest stays (0: none).
    std::vector<Deliver> supersede(size_t operation, uint64_t newest) {
        std::vector<Deliver> superseded;
        for (auto it = inFlight.begin(); it != inFlight.end();) {
            if (it->second.operation != operation || it->first == newest) {
                ++it;
                continue;
            }
            it->second.cancel->cancel();
            superseded.push_back(std::move(it->second.deliver));
            it = inFlight.erase(it);
        }
        return superseded;
    }
};

BridgeCore::BridgeCore(std::vector<Operation> operations, PostToUi post, TrustsOrigin trusts, size_t workers)
    : shared_(std::make_shared<Shared>(std::move(operations), std::move(post), std::move(trusts))),
      // A worker that ends a task wakes the window's thread, which may be
      // waiting in finish() for the last one.
      workers_(workers, [post = shared_->post] { post([] {}); }) {}

BridgeCore::~BridgeCore() { close(); }

const std::vector<Operation>& BridgeCore::operations() const { return shared_->operations; }

void BridgeCore::call(std::string_view origin, std::string_view name, CallArguments arguments,
                      Deliver deliver) noexcept {
    Shared& shared = *shared_;
    if (shared.closed) return;
    try {
        if (!shared.trusts(origin)) return;
        const Operation* operation = FindOperation(shared.operations, name);
        if (operation == nullptr) {
            deliver(Error::refused("unknown operation: " + std::string(name)));
            return;
        }
        const size_t index = static_cast<size_t>(operation - shared.operations.data());
        if (!operation->Cancels.empty()) {
            cancelCalls(*operation, std::move(deliver));
            return;
        }
        const uint64_t id = shared.lastId + 1;
        auto cancel = std::make_shared<CancelFlag>();
        std::function<void()> task = [shared = shared_, id, index, cancel, arguments = std::move(arguments)]() noexcept {
            Result<std::string> result = cancel->cancelled()
                                             ? Result<std::string>(Error::cancellation())
                                             : CallOperation(shared->operations[index], arguments.Text, *cancel);
            // A cancelled call is out of flight already: nobody takes its answer.
            if (cancel->cancelled()) return;
            shared->post([shared, id, result = std::move(result)] { shared->settle(id, result); });
        };
        shared.inFlight.emplace(id, Shared::InFlight{index, cancel, std::move(deliver)});
        shared.lastId = id;
        if (!workers_.post(std::move(task))) {
            Deliver refused = std::move(shared.inFlight.at(id).deliver);
            shared.inFlight.erase(id);
            refused(Error::refused(kNotTaken));
            return;
        }
        if (!operation->Superseding) return;
        for (Deliver& older : shared.supersede(index, id)) {
            older(Error(ErrorKind::Cancelled, operation->Name + ": superseded by a newer call"));
        }
    } catch (...) {
        // Out of memory on the way: refused, if even that can be said.
        try {
            if (deliver) deliver(Error::refused(kNotTaken));
        } catch (...) {
        }
    }
}

void BridgeCore::cancelCalls(const Operation& canceller, Deliver deliver) {
    Shared& shared = *shared_;
    std::vector<Deliver> cancelled;
    if (const Operation* target = FindOperation(shared.operations, canceller.Cancels)) {
        cancelled = shared.supersede(static_cast<size_t>(target - shared.operations.data()), 0);
    }
    for (Deliver& call : cancelled) call(Error::cancellation());
    deliver(std::string("{\"cancelled\":") + std::to_string(cancelled.size()) + "}");
}

void BridgeCore::close() noexcept {
    Shared& shared = *shared_;
    shared.closed = true;
    std::map<uint64_t, Shared::InFlight> inFlight;
    inFlight.swap(shared.inFlight);
    for (auto& entry : inFlight) entry.second.cancel->cancel();
    inFlight.clear();  // their Deliver go unanswered, here on the window's thread
    workers_.stop();
}

bool BridgeCore::busy() const { return workers_.busy(); }

bool BridgeCore::finish(const std::function<void()>& waitForUi, std::chrono::milliseconds grace) {
    close();
    const auto until = std::chrono::steady_clock::now() + grace;
    while (busy() && std::chrono::steady_clock::now() < until) waitForUi();
    if (!busy()) return true;
    workers_.abandon();
    return false;
}

}  // namespace tarnwick::shell
