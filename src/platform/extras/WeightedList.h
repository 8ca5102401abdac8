#pragma once
// Items with weights, one picked at random with a chance proportional to its weight:
// the boss's next attack, the prize a gacha ball holds. Weights of 0 or less never
// come up; a list with no positive weight picks nothing and says so in the log.
// Picks draw from the game's one seeded generator, so a run with --seed replays.
//
// In a scene file a weighted list is a list of {item, weight} records:
//   "prizes": [{"item": 1, "weight": 70}, {"item": 5, "weight": 25}, {"item": 50, "weight": 5}]
// Lists of int, scene events and templates are registered here; another item type
// registers with register_weighted_item<T>("Name") before scenes load.
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/util/Random.h"

#include <string>
#include <vector>

namespace lp {

template <class T> struct WeightedItem {
    T item{};
    float weight = 1;
};

template <class T> class WeightedList {
public:
    using Item = WeightedItem<T>;

    void add(T item, float weight) { items_.push_back({std::move(item), weight}); }
    void clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    std::vector<Item>& items() { return items_; }
    const std::vector<Item>& items() const { return items_; }

    // The sum of the positive weights.
    double total_weight() const {
        double total = 0;
        for (const Item& i : items_)
            if (i.weight > 0) total += i.weight;
        return total;
    }

    // nullptr (logged) when no item has a positive weight.
    const T* pick(Random& rng = Random::game()) const {
        const double total = total_weight();
        if (!(total > 0)) {
            log::warn("weighted list: nothing to pick, no item has a weight above 0 ({} items)", items_.size());
            return nullptr;
        }
        // 53 random bits: uniform in [0, 1), so the far end of the last item is never hit.
        double r = static_cast<double>(rng.next_u64() >> 11) * 0x1.0p-53 * total;
        const Item* last = nullptr;
        for (const Item& i : items_) {
            if (!(i.weight > 0)) continue;
            last = &i;
            if (r < i.weight) return &i.item;
            r -= i.weight;
        }
        return &last->item;  // rounding in the running sum
    }
    T* pick(Random& rng = Random::game()) {
        return const_cast<T*>(static_cast<const WeightedList&>(*this).pick(rng));
    }

    static const TypeDesc* lp_type_desc();

private:
    std::vector<Item> items_;
};

template <class T> const TypeDesc* WeightedList<T>::lp_type_desc() {
    static const TypeDesc d = [] {
        TypeDesc t;
        t.kind = Kind::List;
        t.element = desc_of<Item>();
        t.name = "weighted list";
        t.list_size = [](const void* p) { return static_cast<const WeightedList*>(p)->items_.size(); };
        t.list_resize = [](void* p, std::size_t n) { static_cast<WeightedList*>(p)->items_.resize(n); };
        t.list_at = [](void* p, std::size_t i) -> void* { return &static_cast<WeightedList*>(p)->items_[i]; };
        return t;
    }();
    return &d;
}

// Registers {item, weight} records of T for scene files under the class name `name`.
template <class T> void register_weighted_item(std::string name) {
    using Item = WeightedItem<T>;
    ClassBuilder<Item> c(detail::add_record_class<Item>(std::move(name)));
    c.template field<&Item::item>("item");
    c.template field<&Item::weight>("weight");
}

} // namespace lp
