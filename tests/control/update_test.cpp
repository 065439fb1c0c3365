// UPDATE and BACKUP copy exactly the ranges of the current counts, flags included.
#include "control/update.h"

#include <gtest/gtest.h>

#include <memory>

namespace talm {
namespace {

// Each test seeds a model, copies its state with UPDATE or BACKUP and checks entries on both sides
// of the current counts. The begin arrays checked past the counts hold a marker beforehand, so a
// copied entry differs from one left alone. The round trip test calls UPDATE first, takes a
// snapshot, moves end values away and expects BACKUP to bring the snapshot's values back.
constexpr float SENTINEL = -999.0f;

// A model whose end values are all distinct and whose begin copies hold a sentinel.
std::unique_ptr<Model> seeded(int NC) {
  auto m = std::make_unique<Model>();
  // The counts lie below the array sizes, which leaves an entry past the range to check: node 6 of
  // the soil, 4 of the snow, 3 of the residue.
  m->soil.NS = 5;
  m->residue.NR = 2;
  m->snow.NSP = 3;
  m->canopy.NC = NC;
  m->canopy.NPLANT = 2;
  m->slparm.NSALT = 1;
  // The end arrays are filled to their full size, past the counts as well. TSDT(6) holds 7, for
  // example, so a soil copy one node too long would replace the sentinel in TS(6).
  for (int i = 1; i <= MXSOIL; ++i) {
    m->soil.TSDT(i) = 1.0f + static_cast<float>(i);
    m->soil.MATDT(i) = -2.0f * static_cast<float>(i);
    m->soil.VLCDT(i) = 0.01f * static_cast<float>(i);
    m->soil.VICDT(i) = 0.001f * static_cast<float>(i);
    m->soil.ICESDT(i) = 1;
    m->soil.SALTDT(1, i) = 3.0f * static_cast<float>(i);
    m->soil.CONCDT(1, i) = 4.0f * static_cast<float>(i);
  }
  for (int i = 1; i <= MXSNOW + 1; ++i) {
    m->snow.TSPDT(i) = -0.5f * static_cast<float>(i);
    m->snow.DLWDT(i) = 0.002f * static_cast<float>(i);
    m->snow.ICESPT(i) = 1;
  }
  for (int i = 1; i <= MXRES + 1; ++i) {
    m->residue.TRDT(i) = 5.0f + static_cast<float>(i);
    m->residue.VAPRDT(i) = 0.006f;
    m->residue.GMCDT(i) = 0.1f * static_cast<float>(i);
  }
  for (int i = 1; i <= MXCAN; ++i) {
    m->canopy.TCDT(i) = 20.0f + static_cast<float>(i);
    m->canopy.VAPCDT(i) = 0.01f;
    m->canopy.WCANDT(i) = 0.2f;
    for (int j = 1; j <= MXPLNT; ++j) m->canopy.TLCDT(j, i) = 25.0f + static_cast<float>(j);
  }
  for (int j = 1; j <= MXPLNT; ++j) m->canopy.PCANDT(j) = 0.0001f * static_cast<float>(j);
  // A BeginState refers to the arrays inside the model, so the fills below write to m itself
  // although both objects are const.
  const BeginState b = subStepBegin(*m);
  const BeginState bb = stepBegin(*m);
  for (const BeginState* s : {&b, &bb}) {
    s->TS.fill(SENTINEL);
    // 7 is neither of the flag values 0 and 1 used here, so an untouched flag stays recognisable.
    s->ICES.fill(7);
    s->SALT.fill(SENTINEL);
    s->TSP.fill(SENTINEL);
    s->TR.fill(SENTINEL);
    s->TC.fill(SENTINEL);
    s->TLC.fill(SENTINEL);
    s->PCAN.fill(SENTINEL);
  }
  m->snow.ICESP.fill(7);
  return m;
}

TEST(Update, CopiesTheRangesOfTheCurrentCountsOnly) {
  auto m = seeded(2);
  UPDATE(*m, StateCopy::SubStepBegin);
  const Soil& s = m->soil;
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(s.TS(i), s.TSDT(i));
    EXPECT_EQ(s.MAT(i), s.MATDT(i));
    EXPECT_EQ(s.VLC(i), s.VLCDT(i));
    EXPECT_EQ(s.VIC(i), s.VICDT(i));
    EXPECT_EQ(s.ICES(i), 1);
    EXPECT_EQ(s.SALT(1, i), s.SALTDT(1, i));
    EXPECT_EQ(s.CONC(1, i), s.CONCDT(1, i));
  }
  EXPECT_EQ(s.TS(6), SENTINEL);
  EXPECT_EQ(s.ICES(6), 7);
  EXPECT_EQ(s.SALT(2, 1), SENTINEL);  // solute 2 is not simulated
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(m->snow.TSP(i), m->snow.TSPDT(i));
  EXPECT_EQ(m->snow.TSP(4), SENTINEL);  // the interface entry is not a state
  EXPECT_EQ(m->snow.ICESP(3), 1);
  EXPECT_EQ(m->snow.ICESP(4), 7);
  EXPECT_EQ(m->residue.TR(2), m->residue.TRDT(2));
  EXPECT_EQ(m->residue.TR(3), SENTINEL);
  EXPECT_EQ(m->canopy.TC(2), m->canopy.TCDT(2));
  EXPECT_EQ(m->canopy.TC(3), SENTINEL);
  EXPECT_EQ(m->canopy.TLC(2, 2), m->canopy.TLCDT(2, 2));
  // The plant index is bounded too: with NPLANT at 2, plant 3 stays untouched though layer 1 is in
  // range.
  EXPECT_EQ(m->canopy.TLC(3, 1), SENTINEL);
  EXPECT_EQ(m->canopy.PCAN(2), m->canopy.PCANDT(2));
  EXPECT_EQ(m->canopy.PCAN(3), SENTINEL);
}

TEST(Update, BeginOfStepCopiesTakeTheSnowFlagsIntoTheSubStepFlags) {
  auto m = seeded(0);
  UPDATE(*m, StateCopy::StepBegin);
  EXPECT_EQ(m->soil.BTS(5), m->soil.TSDT(5));
  EXPECT_EQ(m->soil.IBICES(5), 1);
  EXPECT_EQ(m->snow.BTSP(3), m->snow.TSPDT(3));
  EXPECT_EQ(m->snow.ICESP(3), 1);
  EXPECT_EQ(m->canopy.BTC(1), SENTINEL);          // no canopy: nothing copied
  EXPECT_EQ(m->canopy.BPCAN(2), m->canopy.PCANDT(2));  // intercepted water always
}

TEST(Backup, RestoresEveryEndValueFromTheBeginValues) {
  for (int NC : {0, 2}) {
    auto m = seeded(NC);
    // BACKUP reads the begin values, which hold the sentinel until this copy fills them.
    UPDATE(*m, StateCopy::SubStepBegin);
    const auto saved = std::make_unique<Model>(*m);
    // An iteration moves the end values away, flags included.
    for (int i = 1; i <= 5; ++i) {
      // The changes stay within the counts, because BACKUP restores nothing beyond them and whole
      // arrays are compared afterwards.
      m->soil.TSDT(i) += 3.0f;
      m->soil.MATDT(i) = -1.0f;
      m->soil.VLCDT(i) = 0.3f;
      m->soil.VICDT(i) = 0.0f;
      m->soil.ICESDT(i) = 0;
      m->soil.CONCDT(1, i) = 0.0f;
    }
    for (int i = 1; i <= 3; ++i) {
      m->snow.ICESPT(i) = 0;
      m->snow.DLWDT(i) = 0.0f;
    }
    m->residue.GMCDT(1) = 0.9f;
    m->canopy.TLCDT(1, 1) = 0.0f;
    m->canopy.PCANDT(1) = 0.5f;
    BACKUP(*m);
    // Comparing whole arrays also covers the entries past NS: TS(6) still holds -999, so a BACKUP
    // running too far would put it into TSDT(6).
    EXPECT_EQ(m->soil.TSDT, saved->soil.TSDT);
    EXPECT_EQ(m->soil.MATDT, saved->soil.MATDT);
    EXPECT_EQ(m->soil.VLCDT, saved->soil.VLCDT);
    EXPECT_EQ(m->soil.VICDT, saved->soil.VICDT);
    EXPECT_EQ(m->soil.ICESDT, saved->soil.ICESDT);
    EXPECT_EQ(m->soil.CONCDT, saved->soil.CONCDT);
    EXPECT_EQ(m->snow.ICESPT, saved->snow.ICESPT);
    EXPECT_EQ(m->snow.DLWDT, saved->snow.DLWDT);
    EXPECT_EQ(m->residue.GMCDT, saved->residue.GMCDT);
    if (NC > 0) {
      EXPECT_EQ(m->canopy.TLCDT, saved->canopy.TLCDT);
      EXPECT_EQ(m->canopy.PCANDT, saved->canopy.PCANDT);
    } else {
      // This differs from the begin-of-step UPDATE, which copies PCANDT even when NC is 0.
      EXPECT_EQ(m->canopy.PCANDT(1), 0.5f);  // without a canopy the interception stays
    }
  }
}

}  // namespace
}  // namespace talm
