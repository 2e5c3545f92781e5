// The check for a newer version and the important notices on the maker's web site: two
// small texts fetched over HTTPS from the site held in the setting UpdateSite (registry
// stand-in, key Software\Halvet\Ordavin; the product's site when not set). Nothing fetched
// is ever run. The transfers run on a thread of their own, so the window stays answering
// while they wait; what they found is shown on the user-interface thread by
// PollVersionCheck, which the main window's timer calls.
#pragma once

#include <string>

// The site set in UpdateSite, as it stands; empty when none is set.
std::string ConfiguredUpdateSite();
// The site's address, ending with '/'.
std::string UpdateSiteAddress();

// At window start: the notices (shown when newer than CNOH), then the version (a question
// only for a version not offered before, CNVE). Returns at once. Nothing is fetched when no
// site is set, and a transfer that fails is not reported.
void CheckForNewVersionAtStart();
// On demand (the about box's button): the version, with a report in every case.
void CheckForNewVersionNow();
// The notices; `force` shows them even when CNOH has seen them (Help menu command 32972).
void ShowImportantNotices(int force);

// On the user-interface thread: when a check has finished its transfers, shows what it
// found. True when no check is left running.
bool PollVersionCheck();
// Drops a running check: what its transfers find is not shown (tests).
void AbandonVersionCheck();

// The version number in a version banner: what follows "Version", without leading blanks,
// at most five characters ("Ordavin Version 1.00" gives "1.00").
std::string VersionNumberOf(const std::string& banner);
// yyyymmdd from a notice line whose bytes 0-3, 6-7 and 10-11 are the digits of its date
// ("2026年12月17日 ..."); 0 when they are not digits.
int NoticeDateNumber(const std::string& line);
