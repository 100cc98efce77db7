// The program's diagnostics: one line each about something the user may want
// to know but that stops nothing (a settings file passed over, say). They go
// to standard error as "tarnwick: LINE" unless the program routes them to the
// platform's own log, as the GTK window does to GLib's.
#pragma once

#include <functional>
#include <string_view>

namespace tarnwick {

void Diagnose(std::string_view line);

// Once, at start, before anything is diagnosed; an empty sink restores
// standard error.
void RouteDiagnostics(std::function<void(std::string_view line)> sink);

}  // namespace tarnwick
