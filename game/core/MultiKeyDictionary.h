#pragma once
// A two-key map: a map from K1 to an inner map from K2 to V.

#include <map>

namespace game {

template <class K1, class K2, class V>
class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
public:
    // The inner map of `key`, added empty when absent.
    std::map<K2, V>& operator[](const K1& key) { return std::map<K1, std::map<K2, V>>::operator[](key); }

    bool ContainsKey(const K1& key1, const K2& key2) const {
        auto it = this->find(key1);
        return it != this->end() && it->second.count(key2) > 0;
    }
};

}  // namespace game
