#pragma once
// Installs the sync request and the application of its answer into the facade's server link.
// InstallServerProtocol calls it; nothing else needs to.

void InstallSyncProtocol();

#include <string>

struct GameDataModel;

// Appends the JSON of one saved value's entry exactly as engine::write_json writes it; the
// plain texts nearly every entry holds are written out directly, without a document.
void append_entry_json(std::string& out, const GameDataModel& entry);
