// The run context of the daily input targets: a model with the run options a test chooses, the
// console on string streams, the main output file open, and the clock set to a start day taken
// from the first record of the fuzzed file (so that the seeds, real files, start on their
// own dates). The day loop calls the daily sections as DAYINP does, day after day.
#pragma once

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "app/driver.h"
#include "fuzzsupport.h"
#include "control/model.h"
#include "textio/streams.h"

namespace talm::fuzz {

inline constexpr int STEP_LENGTHS[] = {1, 2, 3, 4, 6, 8, 12, 24};  // the divisors of a day (h)
inline constexpr int MAX_DAYS = 120;  // days run per input

struct DailyRun {
  std::unique_ptr<Model> model = std::make_unique<Model>();
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io{keyboard, screen};

  DailyRun() {
    workDir();
    if (!io.openReplace(21, "main.out")) std::abort();
    model->run.IVERSION = 3;
    model->run.IFLAGSI = 1;
    model->soil.IVLCBC = 1;
    model->soil.ITMPBC = 2;
    model->soil.NS = 3;
  }

  void file(int unit, const std::string& name, const std::string& content) {
    writeFile(name, content);
    if (!io.openExisting(unit, name)) std::abort();
  }

  // The start day: the day and year at the given positions of the first record of TEXT when
  // they form a date, else day 100 of 2001.
  void startAt(const std::string& text, bool hourInRecord, int NHRPDT) {
    int JD = 100, YR = 2001, a = 0, b = 0, c = 0;
    const int n = hourInRecord ? std::sscanf(text.c_str(), "%d %d %d", &a, &b, &c)
                               : std::sscanf(text.c_str(), "%d %d", &a, &c);
    if (n == (hourInRecord ? 3 : 2) && a >= 1 && a <= 365 && c > 0 && c < 10000) {
      JD = a;
      YR = c;
    }
    Clock& k = model->clock;
    k.JULIAN = JD;
    k.YEAR = YR;
    k.MAXJUL = daysInYear(YR);
    k.NHRPDT = NHRPDT;
    k.DTIME = static_cast<float>(NHRPDT) * 3600.0f;
  }

  // The first day from INHOUR, then later days until DAYS in all, after each day CHECK.
  template <typename Day, typename Check>
  void run(int INHOUR, int days, Day day, Check check) {
    day(INHOUR, 0);
    check();
    for (int d = 1; d < days; ++d) {
      advanceDay(model->clock);
      day(0, 1);
      check();
    }
  }
};

}  // namespace talm::fuzz
