// The table operations as a run-time object uses them: its count, its visibility, its host.
#pragma once

#include <cstdint>

#include "host/records.h"
#include "core/score_table.h"

// The object's count as every reader takes it: the run-time record is plain memory that a host
// fault or another extension may overwrite after creation, and the table has 20 entries.
inline int ShownCountOf(const RunObject* object) {
    return ShownCount(object->count);
}

void InsertScore(RunObject* object, uint32_t score, const char* name);
void ResetTable(RunObject* object);
void LoadTable(RunObject* object, const EditStructure* settings);
void SaveTable(RunObject* object);

// Asks the host to draw the object again.
void RedrawTable(RunObject* object);
