#pragma once

namespace Quorvane::Sdk {

/// Points the SDK stand-ins at their files in the user's data folder: the analytics events and
/// profile, the cloud analytics events and the ad mediation's stored consent. The game calls it
/// once at start-up, after the folders are configured; tests leave the stand-ins in memory.
void UseDataFolderForStandIns();

}  // namespace Quorvane::Sdk
