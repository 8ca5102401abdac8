#pragma once
// Flags that live for the whole run and survive scene changes.
struct DataPermanent {
    static inline bool IsLagiNgobrol = false;  // in a conversation: player control is suspended
    static inline bool IsPernahMati = false;   // the player has died at least once this run
};
