// The one lookup of the sandbox's tables (steps, actions, print targets, entry points, parameter
// kinds): each is searched by one field of its rows.
#pragma once

// The first row whose field equals the key, or null.
template <typename Rows, typename Row, typename Field, typename Key>
const Row* FindRow(const Rows& rows, Field Row::*field, const Key& key) {
    for (const Row& row : rows) {
        if (row.*field == key) {
            return &row;
        }
    }
    return nullptr;
}
