// The tower previews that the reward pop-up shows, and the hero's transformation on a preview.
#pragma once

#include "BaseFort.h"

#include <type_traits>
#include <utility>

namespace towerpreview {

template <typename Fort, typename = void>
struct HasTransform : std::false_type {};
template <typename Fort>
struct HasTransform<Fort, std::void_t<decltype(std::declval<Fort&>().transform())>> : std::true_type {};

// A preview of the tower type (extra % 100) at level 1; null for a type without a tower.
inline BaseFort* create(int extra) {
    return BaseFort::create(extra % 100, 1);
}

// The transformation's effect armature, sound and voice, on towers that offer it.
template <typename Fort = BaseFort>
void transform(Fort* fort) {
    if constexpr (HasTransform<Fort>::value) {
        fort->transform();
    } else {
        fort->showPartnerForm();
    }
}

} // namespace towerpreview
