#pragma once
// The interface probe for tests and tools: when RODALIA_UI_PROBE names a file, the screens write what they show
// into it after every frame, replacing it whole each time so that a reader never sees half a frame.
#include <string_view>

namespace plataforma {

inline constexpr const char* kVariableSondaInterfaz = "RODALIA_UI_PROBE";

// The file the variable names; null when it is unset or empty.
const char* rutaSondaInterfaz();

// Writes the text beside the file and puts it in the file's place in one step; false when either step fails
// (the old file is then as it was).
bool escribirFicheroEntero(std::string_view ruta, std::string_view texto);

} // namespace plataforma
