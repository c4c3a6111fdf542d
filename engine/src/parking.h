// Taking a node's entries out of a service's list while the node is out of
// the tree, and putting them back in their order when it returns. The
// action manager and the scheduler share it; their entries carry the fields
// used here (dead, parked, listed, seq).
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace engine::parking {

// Hands every live entry that `mine` accepts to the node's parked list. The
// slot is overwritten with the tombstone, not just dropped: no stale copy of
// the pointer stays behind to keep the node reachable for a leak check.
// True when anything moved, so the list needs compacting.
template <class E, class Parked, class Mine>
bool park(std::vector<std::shared_ptr<E>> &list, std::vector<Parked> &parked, const void *owner,
          const std::shared_ptr<E> &tombstone, Mine mine) {
    bool moved = false;
    for (auto &slot : list) {
        if (slot->dead || slot->parked || !mine(*slot)) continue;
        slot->parked = true;
        slot->listed = false;
        parked.push_back({owner, slot});
        slot = tombstone;
        moved = true;
    }
    return moved;
}

// Puts the node's entries of this service back: in their place among the
// others, or at the end while the list is being stepped.
template <class E, class Parked>
void unpark(std::vector<std::shared_ptr<E>> &list, const std::vector<Parked> &parked,
            const void *owner, bool stepping) {
    for (const Parked &p : parked) {
        if (p.owner != owner) continue;
        auto e = std::static_pointer_cast<E>(p.entry);
        if (e->dead || !e->parked) continue;
        e->parked = false;
        if (e->listed) continue;
        e->listed = true;
        auto at = stepping ? list.end()
                           : std::upper_bound(list.begin(), list.end(), e->seq,
                                              [](auto s, const auto &x) { return s < x->seq; });
        list.insert(at, e);
    }
}

}  // namespace engine::parking
