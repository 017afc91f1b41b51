#pragma once
// A list of texts filled from an argument list ended by a null, handed by the manager screens to a dialog.
#include <string>
#include <type_traits>
#include <vector>

class CListaCadenas {
public:
    CListaCadenas() = default;

    // asignar("<Param1>", titulo, "<Param2>", texto, nullptr): the list becomes copies of the texts before the first
    // null, in order (an empty list when the first is null). Always true.
    template <typename... Textos>
    bool asignar(const Textos&... textos)
    {
        static_assert((std::is_convertible_v<const Textos&, const char*> && ...), "asignar takes texts");
        const char* lista[] = {static_cast<const char*>(textos)..., nullptr};
        return asignarLista(lista);
    }
    // The same from an array ended by a null.
    bool asignarLista(const char* const* textos);

    int getNumero() const { return static_cast<int>(textos_.size()); }
    // Text i; a shared empty text when i is out of range.
    const char* getCadena(int i) const;
    void liberar();

private:
    std::vector<std::string> textos_;
};
