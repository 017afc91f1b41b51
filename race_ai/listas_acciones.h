#pragma once
// Lists the rider actions share during a race.

struct CListasAcciones {};
