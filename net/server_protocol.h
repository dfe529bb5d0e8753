#pragma once
// Installs the request side of the platform into the facade's server link: every builder of
// ZomiqRequests and the signed form request. The app calls it once at start-up, before any
// screen asks the server for something; tests call it per test. The sync request and its
// answer's application are installed by their own code.

void InstallServerProtocol();
