#pragma once

#include <cstddef>
#include <cstdint>

// The bodies of the fuzz targets, also run over the seeds as a plain test.
int fuzzParseFrame(const uint8_t *data, size_t size);
int fuzzRecords(const uint8_t *data, size_t size);
int fuzzFiles(const uint8_t *data, size_t size);
