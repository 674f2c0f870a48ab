/*
 * Carries a score table to and from a store of texts, each slot under two keys, one for its name
 * and one for its score. Loading hands the settings' defaults to the store and bounds the texts
 * that come back; saving and clearing go through the same key spelling, so they reach the same
 * entries.
 */
#include "hiscore/core/score_store.h"

#include "hiscore/core/number_text.h"

void FormatKey(char prefix, int slot, char (&key)[kKeyBytes]) {
    key[0] = prefix;
    FormatUnsigned(static_cast<uint32_t>(slot), key + 1);
}

void LoadEntries(ScoreTable& table, TableStore& store, const EditStructure& settings) {
    for (int slot = 0; slot < kTableSize; ++slot) {
        char key[kKeyBytes];
        FormatKey('N', slot, key);
        // The default goes to the store as a text; a damaged record's name may lack its zero.
        char defaultName[kNameBytes];
        StoreName(defaultName, settings.defaultNames[slot]);
        store.Read(key, defaultName, table.names[slot], kNameBytes);
        // Ends the name within its 41 bytes even if the store filled them all.
        table.names[slot][kMaxNameChars] = '\0';

        FormatKey('S', slot, key);
        char defaultText[kUnsignedTextBytes];
        FormatUnsigned(settings.defaultScores[slot], defaultText);
        char scoreText[kScoreTextBytes] = {};
        store.Read(key, defaultText, scoreText, kScoreTextBytes);
        scoreText[kScoreTextBytes - 1] = '\0';
        table.scores[slot] = TextToNumber(scoreText);
    }
}

void SaveEntries(const ScoreTable& table, TableStore& store, int count) {
    for (int slot = 0; slot < count; ++slot) {
        char name[kNameBytes] = {};
        for (int i = 0; i < kMaxNameChars && table.names[slot][i] != '\0'; ++i) {
            const char c = table.names[slot][i];
            // Compared as unsigned: where char is signed, bytes from 0x80 up would be negative,
            // count as control characters and turn into spaces.
            name[i] = static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
        char key[kKeyBytes];
        // Name before score, slot by slot: WritableAtOnce matches a section's keys against the
        // planned writes in this order.
        FormatKey('N', slot, key);
        store.Write(key, name);

        char scoreText[kUnsignedTextBytes];
        FormatUnsigned(table.scores[slot], scoreText);
        FormatKey('S', slot, key);
        store.Write(key, scoreText);
    }
}

void ClearEntries(TableStore& store) {
    for (int slot = 0; slot < kTableSize; ++slot) {
        char key[kKeyBytes];
        FormatKey('N', slot, key);
        store.Write(key, nullptr);
        FormatKey('S', slot, key);
        store.Write(key, nullptr);
    }
}
