#include "script/Graveyard.h"

#include <utility>
#include <vector>

namespace {

std::vector<std::shared_ptr<void>>& Buried() {
    static std::vector<std::shared_ptr<void>> buried;
    return buried;
}

}  // namespace

void BuryUntilSafePoint(std::shared_ptr<void> owner) {
    if (owner) Buried().push_back(std::move(owner));
}

void FreeBuried() {
    // A scene's destructor may bury more (its layers' regions): free in rounds until none is left.
    while (!Buried().empty()) {
        std::vector<std::shared_ptr<void>> round = std::move(Buried());
        Buried().clear();
        for (auto& owner : round) owner.reset();
    }
}
