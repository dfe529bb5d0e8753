#pragma once
// Installs the sync request and the application of its answer into the facade's server link.
// InstallServerProtocol calls it; nothing else needs to.

void InstallSyncProtocol();
