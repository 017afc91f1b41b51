// The application shell arrives with the window and frame tick; this keeps the library non-empty until then.
namespace app { int enlazado = 0; }
