#pragma once
// What a group and the group manager need from the behaviours attached to a group; the competition manager
// answers. Without one, a group has no behaviours.

class CGrupo;

class CInterfazComportamientosGrupo {
public:
    virtual ~CInterfazComportamientosGrupo() = default;
    // The behaviours attached to the group, in the competition manager's order.
    virtual int numComportamientos(const CGrupo& g) const = 0;
    // The rhythm behaviour i asks of its group; below 0 it asks nothing.
    virtual float getRitmoPedido(const CGrupo& g, int i) const = 0;
    // A behaviour of that kind (TipoComportamiento) is attached to the group.
    virtual bool tieneComportamiento(const CGrupo& g, int tipo) const = 0;
    // The groups numbered `numero` and `numero` + 1 changed places in the group list (one rode past the other):
    // whatever is kept by group number follows them.
    virtual void alIntercambiar(int /*numero*/) {}
};
