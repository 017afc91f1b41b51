// Every race set-up reads its tuning file into the process-wide navigation settings, which outlive the race: each
// case starts from the settings held before any file is read, so that no case leans on what an earlier one loaded.
#include <gtest/gtest.h>

#include "race_ai/road/navegacion_grupo.h"

namespace {
class CReinicioAjustes : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { reiniciarAjustesNavegacion(); }
};

const bool registrado = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CReinicioAjustes);
    return true;
}();
}  // namespace
