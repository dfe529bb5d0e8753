#pragma once
// Hands the two right-to-left shapers to the platform core, which sits below this folder and
// reaches them only through CoreServices. The app calls this once at start-up; so do tests that
// translate Persian or Arabic text. It also makes the calling thread's shaping buffers, so call it
// before starting library loads on other threads.

void install_text_shapers();
