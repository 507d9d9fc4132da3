// Test support for the read-page and chosen-choice records: forgets both, as at program start, so
// that the next use loads its save file again.
#pragma once

void UnloadPageAndChoiceRecords();
