#pragma once

// The 24 mounting orientations of an INS housing, named by the sides its logo and its connector
// face. Header only: the program that draws the chooser's pictures follows the same tables.
#include <array>
#include <utility>

namespace Application_CormalIns::Rough_Misalignment
{
enum E_side
{
    E_upward,
    E_downward,
    E_right,
    E_left,
    E_front,
    E_back,
    E_sideCount
};
inline constexpr int c_orientationCount = 24;
// The sides' names, with the marine words and without them.
inline constexpr std::array<const char*, E_sideCount> c_marineNames = {
    "Upward", "Downward", "Right (starboard)", "Left (port side)", "Front (bow)", "Back (stern)"};
inline constexpr std::array<const char*, E_sideCount> c_plainNames = {"Upward", "Downward", "Right",
                                                                      "Left",   "Front",    "Back"};

// (logo side, connector side) of each orientation index.
using TTable = std::array<std::pair<int, int>, c_orientationCount>;
// The housings whose logo is on their top side and their connector on their back side.
inline constexpr TTable c_tableA = {
    {{E_upward, E_back},  {E_left, E_back},     {E_downward, E_back},  {E_right, E_back},
     {E_upward, E_front}, {E_left, E_front},    {E_downward, E_front}, {E_right, E_front},
     {E_upward, E_left},  {E_left, E_downward}, {E_downward, E_right}, {E_right, E_upward},
     {E_upward, E_right}, {E_left, E_upward},   {E_downward, E_left},  {E_right, E_downward},
     {E_front, E_right},  {E_front, E_upward},  {E_front, E_left},     {E_front, E_downward},
     {E_back, E_left},    {E_back, E_downward}, {E_back, E_right},     {E_back, E_upward}}};
// The housings whose logo is on their front side and their connector on their top side.
inline constexpr TTable c_tableB = {
    {{E_front, E_upward}, {E_front, E_left},     {E_front, E_downward}, {E_front, E_right},
     {E_back, E_upward},  {E_back, E_left},      {E_back, E_downward},  {E_back, E_right},
     {E_right, E_upward}, {E_upward, E_left},    {E_left, E_downward},  {E_downward, E_right},
     {E_left, E_upward},  {E_downward, E_left},  {E_right, E_downward}, {E_upward, E_right},
     {E_left, E_front},   {E_downward, E_front}, {E_right, E_front},    {E_upward, E_front},
     {E_right, E_back},   {E_upward, E_back},    {E_left, E_back},      {E_downward, E_back}}};
} // namespace Application_CormalIns::Rough_Misalignment
