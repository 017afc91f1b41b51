#pragma once
// What the film decoder and encoder share inside platform/.

namespace plataforma {

// FFmpeg writes nothing to the console: a film that fails is reported by the caller, once.
void silenciarFfmpeg();

} // namespace plataforma
