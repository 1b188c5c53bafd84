// The test builds' deliberate crash. A test build's own source registers the crash; the
// shipped programs register none, so in them the call does nothing whatever the environment.
#pragma once

using CrashOnPurposeFunction = void (*)();

// Called once the start has settled (the login page is complete): runs the registered crash,
// if any.
void CrashOnPurposeIfAsked();
void RegisterCrashOnPurpose(CrashOnPurposeFunction crash);
