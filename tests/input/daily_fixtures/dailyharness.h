// A model, a stream table on string console streams and a temporary directory for the daily
// input tests: files are written and opened on their streams, the clock set, DAYINP called day
// after day as the driver calls it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/driver.h"
#include "input/dayinp.h"
#include "control/model.h"
#include "support/tempdir.h"
#include "textio/runstop.h"
#include "textio/streams.h"

namespace talm::testing {

class DailyHarness {
 public:
  DailyHarness() : model(std::make_unique<Model>()), io(keyboard, screen) {
    io.openNew(21, dir.file("main.out"));
    // Only the inputs a test switches on are read.
    model->soil.IVLCBC = 1;
    model->soil.ITMPBC = 2;
    model->soil.NS = 3;
    model->run.IFLAGSI = 1;
    model->run.IVERSION = 3;
    model->site.HEIGHT = 10.0f;  // weather measured above any plant of the growth files (m)
  }
  ~DailyHarness() { io.closeAll(); }

  void file(int unit, const std::string& name, const std::string& content) {
    dir.write(name, content);
    ASSERT_TRUE(io.openExisting(unit, dir.file(name)));
  }
  void start(int JULIAN, int YEAR, int NHRPDT) {
    Clock& c = model->clock;
    c.JULIAN = JULIAN;
    c.YEAR = YEAR;
    c.MAXJUL = daysInYear(YEAR);
    c.NHRPDT = NHRPDT;
  }
  // The first day at INHOUR, then `days` later days.
  void run(int INHOUR, int days = 0) {
    DAYINP(*model, io, INHOUR, 0);
    for (int k = 0; k < days; ++k) next();
  }
  void next() {
    advanceDay(model->clock);
    DAYINP(*model, io, 0, 1);
  }
  // Runs the first day and expects an abort; returns screen and main output together.
  std::string abortText(int INHOUR, int days = 0) {
    EXPECT_THROW(run(INHOUR, days), Abort);
    return screen.str() + "\n----\n" + mainOut();
  }
  std::string mainOut() {
    io.flush(21);
    return dir.read("main.out");
  }

  TempDir dir;
  std::unique_ptr<Model> model;
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io;
};

// One hourly or per-step weather record.
inline std::string hourly(int JD, int JH, int YR, float T, float wind, float hum, float prec, float snoden,
                          float sun) {
  std::ostringstream s;
  s << JD << ' ' << JH << ' ' << YR << ' ' << T << ' ' << wind << ' ' << hum << ' ' << prec << ' ' << snoden << ' '
    << sun << '\n';
  return s.str();
}

// A day of hourly records (hours STEP, 2 STEP, .. 24 of day JD, the last labelled hour 24),
// every record with the same values.
inline std::string hourlyDay(int JD, int YR, int STEP = 1, float T = 10.0f, float wind = 2.0f) {
  std::string s;
  for (int h = STEP; h <= 24; h += STEP) s += hourly(JD, h, YR, T + static_cast<float>(h) * 0.1f, wind, 50.0f, 0.0f, 0.0f, 100.0f);
  return s;
}

}  // namespace talm::testing
