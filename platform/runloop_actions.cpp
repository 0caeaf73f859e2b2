#include "platform/runloop_actions.h"

#include <algorithm>
#include <utility>

namespace {

std::vector<std::pair<VxRunloopActions::Callback, VxRunloopActions::PollQuery>>& pollQueries()
{
    static std::vector<std::pair<VxRunloopActions::Callback, VxRunloopActions::PollQuery>> queries;
    return queries;
}

VxRunloopActions::PollQuery findPollQuery(VxRunloopActions::Callback callback)
{
    for (const auto& [queried, query] : pollQueries()) {
        if (queried == callback)
            return query;
    }
    return nullptr;
}

} // namespace

VxRunloopActions::Handle VxRunloopActions::add(Callback callback, void* context)
{
    for (Action& action : m_actions) {
        if (action.callback == callback && action.context == context) {
            ++action.references;
            return action.handle;
        }
    }
    m_actions.push_back({++m_lastHandle, callback, context, 1});
    return m_lastHandle;
}

void VxRunloopActions::remove(Handle handle)
{
    const auto action = std::ranges::find(m_actions, handle, &Action::handle);
    if (action != m_actions.end() && --action->references == 0)
        m_actions.erase(action);
}

void VxRunloopActions::setPollQuery(Callback callback, PollQuery query)
{
    std::erase_if(pollQueries(), [&](const auto& entry) { return entry.first == callback; });
    if (query)
        pollQueries().emplace_back(callback, query);
}

bool VxRunloopActions::hasAnythingToPoll() const
{
    return std::ranges::any_of(m_actions, [](const Action& action) {
        const PollQuery query = findPollQuery(action.callback);
        return query == nullptr || query(action.context);
    });
}

void VxRunloopActions::run()
{
    // Each callback may change the list, so the next action is looked up afresh.
    for (Handle previous = m_lastHandle + 1;;) {
        const auto following = std::ranges::lower_bound(m_actions, previous, {}, &Action::handle);
        if (following == m_actions.begin())
            return;
        const Action action = *std::prev(following);
        previous = action.handle;
        action.callback(action.context);
    }
}
