#include "core/ptr_contado.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

class CObjetoBase {
public:
    virtual ~CObjetoBase() = default;
};

// Counts how many are alive; deleted through the base's virtual destructor.
class CObjetoContado : public CObjetoBase {
public:
    explicit CObjetoContado(int& vivos) : vivos_(vivos) { ++vivos_; }
    ~CObjetoContado() override { --vivos_; }
    int valor = 7;

private:
    int& vivos_;
};

TEST(CPtrContado, SharesAndDeletesWithTheLastHolder) {
    int vivos = 0;
    {
        CPtrContado<CObjetoBase> a(new CObjetoContado(vivos));
        EXPECT_EQ(a.getCuenta(), 1);
        {
            CPtrContado<CObjetoBase> b = a;
            EXPECT_EQ(a.getCuenta(), 2);
            EXPECT_EQ(b.get(), a.get());
            std::vector<CPtrContado<CObjetoBase>> lista(3, b);
            EXPECT_EQ(a.getCuenta(), 5);
        }
        EXPECT_EQ(a.getCuenta(), 1);
        EXPECT_EQ(vivos, 1);
    }
    EXPECT_EQ(vivos, 0);
}

TEST(CPtrContado, Assignment) {
    int vivos = 0;
    CPtrContado<CObjetoContado> a(new CObjetoContado(vivos));
    CPtrContado<CObjetoContado> b(new CObjetoContado(vivos));
    EXPECT_EQ(vivos, 2);
    a->valor = 1;
    // The old object of a is released (deleted: a was its only holder), b's is shared.
    a = b;
    EXPECT_EQ(vivos, 1);
    EXPECT_EQ(a.getCuenta(), 2);
    EXPECT_EQ((*a).valor, 7);
    // Holders of the same count, and self-assignment: nothing happens.
    a = b;
    const auto& mismo = a;
    a = mismo;
    EXPECT_EQ(a.getCuenta(), 2);
    EXPECT_EQ(vivos, 1);
}

TEST(CPtrContado, EmptyHoldersHaveACountOfTheirOwn) {
    CPtrContado<CObjetoBase> vacio;
    EXPECT_FALSE(vacio);
    EXPECT_EQ(vacio.get(), nullptr);
    EXPECT_EQ(vacio.getCuenta(), 1);
    CPtrContado<CObjetoBase> otro;
    otro = vacio;
    EXPECT_EQ(vacio.getCuenta(), 2);

    // An object taken out of a container outlives the container.
    int vivos = 0;
    CPtrContado<CObjetoBase> sacado;
    {
        std::vector<CPtrContado<CObjetoBase>> nodo;
        nodo.emplace_back(new CObjetoContado(vivos));
        sacado = nodo[0];
    }
    EXPECT_TRUE(sacado);
    EXPECT_EQ(sacado.getCuenta(), 1);
    EXPECT_EQ(vivos, 1);
}

} // namespace
