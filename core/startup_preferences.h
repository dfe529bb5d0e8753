#pragma once
// The protected preference keys start-up writes from the game's settings: the server root, the
// game's id, the score limit and the developer token. The platform reads its in-memory copies;
// these keys are what the request builders and later runs find in the store.

// Writes "ZQRootURL", "ZQGameId" and "ZQScoresLimit".
void WriteServerPreferences();
// Writes "ZQDevToken" (start-up does this last, after the overlay canvas exists).
void WriteDeveloperToken();
