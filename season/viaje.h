#pragma once
// What a team chose for travelling to one race: transport kind, hotel category and the number of stages (one hotel
// stay each), priced by the travel rules.
class CFichero;
class CViajes;

class CViaje {
public:
    static constexpr int kTransportePorDefecto = 2;
    static constexpr int kHotelPorDefecto = 4;

    // A new entry: air transport, the best hotels. tabla is not owned.
    CViaje(int cantidad, const CViajes* tabla);

    int getCantidad() const { return cantidad_; }
    int getTransporte() const { return transporte_; }
    int getHotel() const { return hotel_; }

    // A kind or category outside the travel table is refused (false, nothing changed): the player's choice and the
    // saved career come in through here.
    bool setTransporte(int tipo);
    bool setHotel(int categoria);

    // The hotel of the chosen category for every stage plus the chosen transport.
    int getCosteTotal() const;
    int getCosteTransporte(int tipo) const;
    // That category's cost per night times the number of stages.
    int getCosteHotel(int categoria) const;
    // One night in the chosen category: what each stage's stay costs.
    int getCosteNoche() const;
    int getEnergiaTransporte() const;
    int getEnergiaHotel() const;

    // Number of stages, transport kind and hotel category, 4 bytes each.
    bool guardar(CFichero& f) const;
    // Takes the three values only when all were read and make sense (no negative count, a kind and a category of
    // the table); otherwise false and nothing changed.
    bool cargar(CFichero& f);

private:
    int cantidad_;
    int transporte_ = kTransportePorDefecto;
    int hotel_ = kHotelPorDefecto;
    const CViajes* tabla_;
};
