#pragma once
// What the commands over the module's plug-in side share: the options that set up the host's
// facilities and the module loaded and initialised with them.
#include <memory>
#include <string>
#include <vector>

#include "Befehlszeile.h"
#include "PluginHost.h"

namespace tesk::cli {

// The options of every plug-in command: --module, --setting, --log-level, --without-facility.
std::vector<Option> pluginOptionen();
std::vector<Option> mitOption(std::vector<Option> optionen, Option weitere);

// Sets up the facilities from the options (before the module sees any), loads and initialises
// the module and runs the command's work with it. A bad option value throws Nutzungsfehler
// before anything is done; a module that cannot be used, or a failure of the work, is one line
// on stderr and kAbbruch.
int mitPlugin(const Aufruf& aufruf, Umgebung& umgebung, int (*arbeit)(const host::PluginModul&, const Aufruf&,
                                                                        Umgebung&));

int info(const Aufruf& aufruf, Umgebung& umgebung);
int schema(const Aufruf& aufruf, Umgebung& umgebung);
int selectlist(const Aufruf& aufruf, Umgebung& umgebung);

}  // namespace tesk::cli
