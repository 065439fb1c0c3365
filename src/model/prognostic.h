// The copies of the prognostic state. Every prognostic variable of a material is held three
// times: at the beginning of the current sub-step (TS), at the end of the step, the value the
// iteration works on (TSDT), and at the beginning of the whole step (BTS). Each material lists
// its variables in one table of member pointers (SOIL_STATE, ...); the copies between them walk
// the tables, so a new prognostic variable is its three members and one line of its table.
#pragma once

#include <algorithm>
#include <tuple>
#include <type_traits>

#include "model/array.h"

namespace talm {

// Which copy of the prognostic state.
enum class StateCopy { SubStepBegin, End, StepBegin };

// What an Array1 variable is indexed by: the nodes of the material, or its species (the plant
// species of the canopy). An Array2 variable is indexed by (species, node): the solutes of the
// soil, the plant species of the canopy.
enum class Extent { Nodes, Species };

// One prognostic variable of material M: its three copies, in the order of StateCopy.
template <typename M, typename A>
struct Prognostic {
  A M::*subStepBegin;
  A M::*end;
  A M::*stepBegin;
  Extent extent = Extent::Nodes;

  A& of(M& m, StateCopy copy) const {
    switch (copy) {
      case StateCopy::SubStepBegin:
        return m.*subStepBegin;
      case StateCopy::End:
        return m.*end;
      case StateCopy::StepBegin:
        break;
    }
    return m.*stepBegin;
  }
};

template <typename M, typename A>
Prognostic(A M::*, A M::*, A M::*) -> Prognostic<M, A>;
template <typename M, typename A>
Prognostic(A M::*, A M::*, A M::*, Extent) -> Prognostic<M, A>;

template <typename A>
struct IsArray2 : std::false_type {};
template <typename T, int ROWS, int COLS>
struct IsArray2<Array2<T, ROWS, COLS>> : std::true_type {};

// to = from over the first NODES nodes (and the first SPECIES species where the variable has
// them) of variable V of material M.
template <typename M, typename A>
void copyState(M& m, const Prognostic<M, A>& V, StateCopy to, StateCopy from, int NODES,
               int SPECIES) {
  A& dst = V.of(m, to);
  const A& src = V.of(m, from);
  if constexpr (IsArray2<A>::value) {
    for (int I = 1; I <= NODES; ++I)
      for (int J = 1; J <= SPECIES; ++J) dst(J, I) = src(J, I);
  } else {
    const int N = V.extent == Extent::Species ? SPECIES : NODES;
    if (N >= 1) std::copy_n(&src(1), N, &dst(1));
  }
}

// copyState for every variable of TABLE.
template <typename M, typename Table>
void copyStates(M& m, const Table& TABLE, StateCopy to, StateCopy from, int NODES, int SPECIES) {
  std::apply([&](const auto&... V) { (copyState(m, V, to, from, NODES, SPECIES), ...); }, TABLE);
}

}  // namespace talm
