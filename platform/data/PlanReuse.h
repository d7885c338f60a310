#pragma once

namespace plat {

// How a statement's plan is kept on the connection.
enum class PlanReuse {
    None, // parsed and planned at every run
    // Kept prepared: later runs of the same text with the same parameter
    // types skip parsing it, and planning it once the server settles on a
    // plan for any values.
    Kept,
    // Kept prepared and planned once for any values, from its first run:
    // for a large statement whose plan does not depend on its values and
    // whose planning costs as much as running it.
    Generic,
};

} // namespace plat
