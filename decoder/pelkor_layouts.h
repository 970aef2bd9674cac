#pragma once

// The telegram tables of the raw INS log, as X-macros so that one description gives the records,
// their decoders, the size check of the validation and the parser's dispatch (see pelkor_records.h,
// pelkor_frame.cpp and pelkor_parser.h). Offsets are checked against the field types at compile time.

#include <cstdint>

// Field layouts of the telegrams: one macro per layout, one entry per payload field with its frame
// offset, its wire type and its name. F(offset, type, name) is a scalar field, A(offset, type, name,
// count) a fixed array. Every field is big-endian on the wire; the checksum follows the last field.

#define PELKOR_LAYOUT_InsFogAcc(F, A)                                                                        \
    F(4, float, date)                                                                                        \
    F(8, std::uint16_t, counter)                                                                             \
    F(10, std::uint16_t, key)                                                                                \
    F(12, float, fog1)                                                                                       \
    F(16, float, fog2)                                                                                       \
    F(20, float, fog3)                                                                                       \
    F(24, float, acc1)                                                                                       \
    F(28, float, acc2)                                                                                       \
    F(32, float, acc3)                                                                                       \
    A(36, std::int16_t, temperature, 4)                                                                      \
    F(44, std::uint32_t, sensorStatus)                                                                       \
    F(48, std::uint32_t, algoStatus1)                                                                        \
    F(52, std::uint32_t, algoStatus2)

#define PELKOR_LAYOUT_InsImuV10(F, A)                                                                        \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint16_t, counter)                                                                             \
    F(10, std::uint16_t, key)                                                                                \
    F(12, std::uint8_t, equipmentType)                                                                       \
    F(13, float, fog1)                                                                                       \
    F(17, float, fog2)                                                                                       \
    F(21, float, fog3)                                                                                       \
    F(25, float, acc1)                                                                                       \
    F(29, float, acc2)                                                                                       \
    F(33, float, acc3)                                                                                       \
    F(37, std::uint32_t, sensorStatus)

#define PELKOR_LAYOUT_InsImuV00(F, A)                                                                        \
    F(4, float, date)                                                                                        \
    F(8, std::uint16_t, counter)                                                                             \
    F(10, std::uint16_t, key)                                                                                \
    F(12, std::uint8_t, equipmentType)                                                                       \
    F(13, float, fog1)                                                                                       \
    F(17, float, fog2)                                                                                       \
    F(21, float, fog3)                                                                                       \
    F(25, float, acc1)                                                                                       \
    F(29, float, acc2)                                                                                       \
    F(33, float, acc3)                                                                                       \
    F(37, float, fog1Temp)                                                                                   \
    F(41, float, fog2Temp)                                                                                   \
    F(45, float, fog3Temp)                                                                                   \
    F(49, float, acc1Temp)                                                                                   \
    F(53, float, acc2Temp)                                                                                   \
    F(57, float, acc3Temp)                                                                                   \
    F(61, float, opticalSourceTemp)                                                                          \
    F(65, float, analogBoardTemp)                                                                            \
    F(69, std::uint32_t, sensorStatus)                                                                       \
    F(73, std::uint32_t, algoStatus1)                                                                        \
    F(77, std::uint32_t, algoStatus2)                                                                        \
    F(81, std::uint32_t, reserved)

#define PELKOR_LAYOUT_InsImu2V20(F, A)                                                                       \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint16_t, counter)                                                                             \
    F(10, std::uint8_t, keyIndex)                                                                            \
    F(11, float, fog1)                                                                                       \
    F(15, float, fog2)                                                                                       \
    F(19, float, fog3)                                                                                       \
    F(23, float, acc1)                                                                                       \
    F(27, float, acc2)                                                                                       \
    F(31, float, acc3)                                                                                       \
    F(35, std::uint32_t, sensorStatus)

#define PELKOR_LAYOUT_InsImu2V11(F, A)                                                                       \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint16_t, counter)                                                                             \
    F(10, std::uint16_t, key)                                                                                \
    F(12, float, fog1)                                                                                       \
    F(16, float, fog2)                                                                                       \
    F(20, float, fog3)                                                                                       \
    F(24, float, acc1)                                                                                       \
    F(28, float, acc2)                                                                                       \
    F(32, float, acc3)                                                                                       \
    F(36, std::uint32_t, sensorStatus)

#define PELKOR_LAYOUT_InsImu2V10(F, A)                                                                       \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint16_t, counter)                                                                             \
    F(10, std::uint16_t, key)                                                                                \
    F(12, std::int32_t, fog1)                                                                                \
    F(16, std::int32_t, fog2)                                                                                \
    F(20, std::int32_t, fog3)                                                                                \
    F(24, std::int32_t, acc1)                                                                                \
    F(28, std::int32_t, acc2)                                                                                \
    F(32, std::int32_t, acc3)                                                                                \
    F(36, std::uint16_t, fog1Rc)                                                                             \
    F(38, std::uint16_t, fog2Rc)                                                                             \
    F(40, std::uint16_t, fog3Rc)                                                                             \
    F(42, std::uint16_t, acc1Rc)                                                                             \
    F(44, std::uint16_t, acc2Rc)                                                                             \
    F(46, std::uint16_t, acc3Rc)                                                                             \
    F(48, std::uint32_t, sensorStatus)

#define PELKOR_LAYOUT_InsKeyBlockV10(F, A)                                                                   \
    F(4, std::uint8_t, keyIndex)                                                                             \
    F(5, std::uint32_t, fog1Key)                                                                             \
    F(9, std::uint32_t, fog2Key)                                                                             \
    F(13, std::uint32_t, fog3Key)                                                                            \
    F(17, std::uint32_t, acc1Key)                                                                            \
    F(21, std::uint32_t, acc2Key)                                                                            \
    F(25, std::uint32_t, acc3Key)

#define PELKOR_LAYOUT_InsOrvikNavV22(F, A)                                                                   \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint32_t, algoStatus1)                                                                         \
    F(12, std::uint32_t, algoStatus2)                                                                        \
    F(16, std::uint32_t, algoStatus3)                                                                        \
    F(20, std::uint32_t, algoStatus4)                                                                        \
    F(24, std::uint32_t, algoStatus5)                                                                        \
    F(28, std::uint32_t, algoStatus6)                                                                        \
    F(32, std::uint32_t, heading)                                                                            \
    F(36, std::int32_t, roll)                                                                                \
    F(40, std::int32_t, pitch)                                                                               \
    F(44, double, latitude)                                                                                  \
    F(52, double, longitude)                                                                                 \
    F(60, float, altitude)                                                                                   \
    F(64, float, speedNorth)                                                                                 \
    F(68, float, speedEast)                                                                                  \
    F(72, float, speedUp)                                                                                    \
    F(76, float, heave)                                                                                      \
    F(80, float, surge)                                                                                      \
    F(84, float, sway)

#define PELKOR_LAYOUT_InsOrvikNavV20(F, A)                                                                   \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint32_t, algoStatus1)                                                                         \
    F(12, std::uint32_t, algoStatus2)                                                                        \
    F(16, std::uint32_t, algoStatus3)                                                                        \
    F(20, std::uint32_t, heading)                                                                            \
    F(24, std::int32_t, roll)                                                                                \
    F(28, std::int32_t, pitch)                                                                               \
    F(32, double, latitude)                                                                                  \
    F(40, double, longitude)                                                                                 \
    F(48, float, altitude)                                                                                   \
    F(52, float, speedNorth)                                                                                 \
    F(56, float, speedEast)                                                                                  \
    F(60, float, speedUp)                                                                                    \
    F(64, float, heave)                                                                                      \
    F(68, float, surge)                                                                                      \
    F(72, float, sway)

#define PELKOR_LAYOUT_InsOrvikNavV11(F, A)                                                                   \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint32_t, algoStatus1)                                                                         \
    F(12, std::uint32_t, algoStatus2)                                                                        \
    F(16, std::uint32_t, algoStatus3)                                                                        \
    F(20, std::uint32_t, heading)                                                                            \
    F(24, std::int32_t, roll)                                                                                \
    F(28, std::int32_t, pitch)                                                                               \
    F(32, std::int32_t, latitude)                                                                            \
    F(36, std::int32_t, longitude)                                                                           \
    F(40, float, altitude)                                                                                   \
    F(44, float, speedNorth)                                                                                 \
    F(48, float, speedEast)                                                                                  \
    F(52, float, speedUp)

#define PELKOR_LAYOUT_InsOrvikNavV10(F, A)                                                                   \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint32_t, algoStatus1)                                                                         \
    F(12, std::uint32_t, algoStatus2)                                                                        \
    F(16, std::uint32_t, heading)                                                                            \
    F(20, std::int32_t, roll)                                                                                \
    F(24, std::int32_t, pitch)                                                                               \
    F(28, std::int32_t, latitude)                                                                            \
    F(32, std::int32_t, longitude)                                                                           \
    F(36, float, altitude)                                                                                   \
    F(40, float, speedNorth)                                                                                 \
    F(44, float, speedEast)                                                                                  \
    F(48, float, speedUp)

#define PELKOR_LAYOUT_InsOrvikVehicleV10(F, A)                                                               \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint32_t, heading)                                                                             \
    F(12, std::int32_t, roll)                                                                                \
    F(16, std::int32_t, pitch)                                                                               \
    F(20, double, latitude)                                                                                  \
    F(28, double, longitude)                                                                                 \
    F(36, float, altitude)

#define PELKOR_LAYOUT_InsKalmanStateV11(F, A)                                                                \
    F(4, std::uint32_t, date)                                                                                \
    F(8, float, headingSd)                                                                                   \
    F(12, float, rollSd)                                                                                     \
    F(16, float, pitchSd)                                                                                    \
    F(20, float, LatitudeSd)                                                                                 \
    F(24, float, LongitudeSd)                                                                                \
    F(28, float, AltitudeSd)                                                                                 \
    F(32, float, fogXBias)                                                                                   \
    F(36, float, fogXBiasSd)                                                                                 \
    F(40, float, fogYBias)                                                                                   \
    F(44, float, fogYBiasSd)                                                                                 \
    F(48, float, fogZBias)                                                                                   \
    F(52, float, fogZBiasSd)                                                                                 \
    F(56, float, accXBias)                                                                                   \
    F(60, float, accXBiasSd)                                                                                 \
    F(64, float, accYBias)                                                                                   \
    F(68, float, accYBiasSd)                                                                                 \
    F(72, float, accZBias)                                                                                   \
    F(76, float, accZBiasSd)

#define PELKOR_LAYOUT_InsKalmanStateV10(F, A)                                                                \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::int16_t, headingSd)                                                                            \
    F(10, std::int16_t, rollSd)                                                                              \
    F(12, std::int16_t, pitchSd)                                                                             \
    F(14, std::int16_t, LatitudeSd)                                                                          \
    F(16, std::int16_t, LongitudeSd)                                                                         \
    F(18, std::int16_t, AltitudeSd)                                                                          \
    F(20, std::int16_t, fogXBias)                                                                            \
    F(22, std::int16_t, fogXBiasSd)                                                                          \
    F(24, std::int16_t, fogYBias)                                                                            \
    F(26, std::int16_t, fogYBiasSd)                                                                          \
    F(28, std::int16_t, fogZBias)                                                                            \
    F(30, std::int16_t, fogZBiasSd)                                                                          \
    F(32, std::int16_t, accXBias)                                                                            \
    F(34, std::int16_t, accXBiasSd)                                                                          \
    F(36, std::int16_t, accYBias)                                                                            \
    F(38, std::int16_t, accYBiasSd)                                                                          \
    F(40, std::int16_t, accZBias)                                                                            \
    F(42, std::int16_t, accZBiasSd)

#define PELKOR_LAYOUT_InsTemperatureV11(F, A)                                                                \
    F(4, std::uint32_t, date)                                                                                \
    F(8, float, fog1Temp)                                                                                    \
    F(12, float, fog2Temp)                                                                                   \
    F(16, float, fog3Temp)                                                                                   \
    F(20, float, acc1Temp)                                                                                   \
    F(24, float, acc2Temp)                                                                                   \
    F(28, float, acc3Temp)                                                                                   \
    F(32, float, opticalSourceTemp)                                                                          \
    F(36, float, analogBoardTemp)

#define PELKOR_LAYOUT_InsTemperatureV10(F, A)                                                                \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint16_t, fog1Temp)                                                                            \
    F(10, std::uint16_t, fog2Temp)                                                                           \
    F(12, std::uint16_t, fog3Temp)                                                                           \
    F(14, std::uint16_t, acc1Temp)                                                                           \
    F(16, std::uint16_t, acc2Temp)                                                                           \
    F(18, std::uint16_t, acc3Temp)                                                                           \
    F(20, std::uint16_t, opticalSourceTemp)                                                                  \
    F(22, std::uint16_t, analogBoardTemp)

#define PELKOR_LAYOUT_InsLogBTV13(F, A)                                                                      \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint8_t, dvlId)                                                                                \
    F(9, float, speedX)                                                                                      \
    F(13, float, speedY)                                                                                     \
    F(17, float, speedZ)                                                                                     \
    F(21, float, rawSoundVelocity)                                                                           \
    F(25, float, correctedSoundVelocity)                                                                     \
    F(29, float, altitude)                                                                                   \
    F(33, float, speedXSd)                                                                                   \
    F(37, float, speedYSd)                                                                                   \
    F(41, float, speedZSd)                                                                                   \
    F(45, std::uint8_t, rejection)                                                                           \
    F(46, float, latency)

#define PELKOR_LAYOUT_InsLogBTV12(F, A)                                                                      \
    F(4, std::uint32_t, date)                                                                                \
    F(8, float, speedX)                                                                                      \
    F(12, float, speedY)                                                                                     \
    F(16, float, speedZ)                                                                                     \
    F(20, float, rawSoundVelocity)                                                                           \
    F(24, float, correctedSoundVelocity)                                                                     \
    F(28, float, altitude)                                                                                   \
    F(32, float, speedXSd)                                                                                   \
    F(36, float, speedYSd)                                                                                   \
    F(40, float, speedZSd)                                                                                   \
    F(44, std::uint8_t, rejection)                                                                           \
    F(45, float, latency)

#define PELKOR_LAYOUT_InsLogBTV11(F, A)                                                                      \
    F(4, float, date)                                                                                        \
    F(8, float, speedX)                                                                                      \
    F(12, float, speedY)                                                                                     \
    F(16, float, speedZ)                                                                                     \
    F(20, float, rawSoundVelocity)                                                                           \
    F(24, float, correctedSoundVelocity)                                                                     \
    F(28, float, altitude)                                                                                   \
    F(32, float, speedXSd)                                                                                   \
    F(36, float, speedYSd)                                                                                   \
    F(40, float, speedZSd)                                                                                   \
    F(44, std::uint32_t, rejection)

#define PELKOR_LAYOUT_InsLogBTV10(F, A)                                                                      \
    F(4, float, date)                                                                                        \
    F(8, float, speedX)                                                                                      \
    F(12, float, speedY)                                                                                     \
    F(16, float, speedZ)                                                                                     \
    F(20, float, rawSoundVelocity)                                                                           \
    F(24, float, correctedSoundVelocity)                                                                     \
    F(28, float, altitude)

#define PELKOR_LAYOUT_InsGpsV15(F, A)                                                                        \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint8_t, gpsMode)                                                                              \
    F(9, double, latitude)                                                                                   \
    F(17, double, longitude)                                                                                 \
    F(25, float, altitude)                                                                                   \
    F(29, float, northSd)                                                                                    \
    F(33, float, eastSd)                                                                                     \
    F(37, float, altitudeSd)                                                                                 \
    F(41, std::uint8_t, rejection)                                                                           \
    F(42, float, covXY)                                                                                      \
    F(46, float, latency)                                                                                    \
    F(50, float, geoidalSep)

#define PELKOR_LAYOUT_InsGpsV14(F, A)                                                                        \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint8_t, gpsMode)                                                                              \
    F(9, std::int32_t, latitude)                                                                             \
    F(13, std::int32_t, longitude)                                                                           \
    F(17, float, altitude)                                                                                   \
    F(21, float, northSd)                                                                                    \
    F(25, float, eastSd)                                                                                     \
    F(29, float, altitudeSd)                                                                                 \
    F(33, std::uint8_t, rejection)                                                                           \
    F(34, float, covXY)                                                                                      \
    F(38, float, latency)                                                                                    \
    F(42, float, geoidalSep)

#define PELKOR_LAYOUT_InsGpsV13(F, A)                                                                        \
    F(4, float, date)                                                                                        \
    F(8, std::uint8_t, gpsMode)                                                                              \
    F(9, std::int32_t, latitude)                                                                             \
    F(13, std::int32_t, longitude)                                                                           \
    F(17, float, altitude)                                                                                   \
    F(21, float, northSd)                                                                                    \
    F(25, float, eastSd)                                                                                     \
    F(29, float, altitudeSd)                                                                                 \
    F(33, std::uint32_t, rejection)                                                                          \
    F(37, float, covXY)                                                                                      \
    F(41, float, latency)                                                                                    \
    F(45, float, geoidalSep)

#define PELKOR_LAYOUT_InsGpsV12(F, A)                                                                        \
    F(4, float, date)                                                                                        \
    F(8, std::uint8_t, gpsMode)                                                                              \
    F(9, std::int32_t, latitude)                                                                             \
    F(13, std::int32_t, longitude)                                                                           \
    F(17, float, altitude)                                                                                   \
    F(21, float, northSd)                                                                                    \
    F(25, float, eastSd)                                                                                     \
    F(29, float, altitudeSd)                                                                                 \
    F(33, std::uint32_t, rejection)                                                                          \
    F(37, float, covXY)                                                                                      \
    F(41, float, latency)

#define PELKOR_LAYOUT_InsGpsV11(F, A)                                                                        \
    F(4, float, date)                                                                                        \
    F(8, std::uint8_t, gpsMode)                                                                              \
    F(9, std::int32_t, latitude)                                                                             \
    F(13, std::int32_t, longitude)                                                                           \
    F(17, float, altitude)                                                                                   \
    F(21, float, northSd)                                                                                    \
    F(25, float, eastSd)                                                                                     \
    F(29, float, altitudeSd)                                                                                 \
    F(33, std::uint32_t, rejection)

#define PELKOR_LAYOUT_InsGpsV10(F, A)                                                                        \
    F(4, float, date)                                                                                        \
    F(8, std::uint8_t, gpsMode)                                                                              \
    F(9, std::int32_t, latitude)                                                                             \
    F(13, std::int32_t, longitude)                                                                           \
    F(17, float, altitude)

#define PELKOR_LAYOUT_InsDepthV13(F, A)                                                                      \
    F(4, std::uint32_t, date)                                                                                \
    F(8, float, depth)                                                                                       \
    F(12, float, depthSd)                                                                                    \
    F(16, std::uint8_t, rejection)                                                                           \
    F(17, float, latency)                                                                                    \
    F(21, float, pressure)

#define PELKOR_LAYOUT_InsDepthV12(F, A)                                                                      \
    F(4, std::uint32_t, date)                                                                                \
    F(8, float, depth)                                                                                       \
    F(12, float, depthSd)                                                                                    \
    F(16, std::uint8_t, rejection)                                                                           \
    F(17, float, latency)

#define PELKOR_LAYOUT_InsDepthV11(F, A)                                                                      \
    F(4, float, date)                                                                                        \
    F(8, float, depth)                                                                                       \
    F(12, float, depthSd)                                                                                    \
    F(16, std::uint32_t, rejection)

#define PELKOR_LAYOUT_InsDepthV10(F, A)                                                                      \
    F(4, float, date)                                                                                        \
    F(8, float, depth)

#define PELKOR_LAYOUT_InsUsblV14(F, A)                                                                       \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint8_t, beaconId)                                                                             \
    F(9, std::uint8_t, mode)                                                                                 \
    F(10, std::int32_t, latitude)                                                                            \
    F(14, std::int32_t, longitude)                                                                           \
    F(18, float, latency)                                                                                    \
    F(22, float, altitude)                                                                                   \
    F(26, float, northSd)                                                                                    \
    F(30, float, eastSd)                                                                                     \
    F(34, float, covXY)                                                                                      \
    F(38, float, altitudeSd)                                                                                 \
    F(42, std::uint8_t, rejection)

#define PELKOR_LAYOUT_InsUsblV13(F, A)                                                                       \
    F(4, float, date)                                                                                        \
    F(8, std::uint8_t, beaconId)                                                                             \
    F(9, std::uint8_t, mode)                                                                                 \
    F(10, std::int32_t, latitude)                                                                            \
    F(14, std::int32_t, longitude)                                                                           \
    F(18, float, latency)                                                                                    \
    F(22, float, altitude)                                                                                   \
    F(26, float, northSd)                                                                                    \
    F(30, float, eastSd)                                                                                     \
    F(34, float, covXY)                                                                                      \
    F(38, float, altitudeSd)                                                                                 \
    F(42, std::uint32_t, rejection)

#define PELKOR_LAYOUT_InsUsblV12(F, A)                                                                       \
    F(4, float, date)                                                                                        \
    F(8, std::uint8_t, beaconId)                                                                             \
    F(9, std::uint8_t, mode)                                                                                 \
    F(10, std::int32_t, latitude)                                                                            \
    F(14, std::int32_t, longitude)                                                                           \
    F(18, float, latency)                                                                                    \
    F(22, float, northSd)                                                                                    \
    F(26, float, eastSd)                                                                                     \
    F(30, float, covXY)                                                                                      \
    F(34, std::uint32_t, rejection)

#define PELKOR_LAYOUT_InsUtcV13(F, A)                                                                        \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint32_t, utcTime)                                                                             \
    F(12, std::uint8_t, utcDay)                                                                              \
    F(13, std::uint8_t, utcMonth)                                                                            \
    F(14, std::uint16_t, utcYear)

#define PELKOR_LAYOUT_InsUtcV12(F, A)                                                                        \
    F(4, std::uint8_t, utcDay)                                                                               \
    F(5, std::uint8_t, utcMonth)                                                                             \
    F(6, std::uint16_t, utcYear)                                                                             \
    F(8, double, date)                                                                                       \
    F(16, double, utcTime)

#define PELKOR_LAYOUT_InsUtcV11(F, A)                                                                        \
    F(4, double, date)                                                                                       \
    F(12, double, utcTime)

#define PELKOR_LAYOUT_InsLblV13(F, A)                                                                        \
    F(4, std::uint32_t, date)                                                                                \
    A(8, char, tpCode, 8)                                                                                    \
    F(16, std::int32_t, latitude)                                                                            \
    F(20, std::int32_t, longitude)                                                                           \
    F(24, float, altitude)                                                                                   \
    F(28, float, range)                                                                                      \
    F(32, float, latency)                                                                                    \
    F(36, float, rangeSd)                                                                                    \
    F(40, std::uint8_t, rejection)

#define PELKOR_LAYOUT_InsLblV12(F, A)                                                                        \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint8_t, beaconId)                                                                             \
    F(9, std::int32_t, latitude)                                                                             \
    F(13, std::int32_t, longitude)                                                                           \
    F(17, float, altitude)                                                                                   \
    F(21, float, range)                                                                                      \
    F(25, float, latency)                                                                                    \
    F(29, float, rangeSd)                                                                                    \
    F(33, std::uint8_t, rejection)

#define PELKOR_LAYOUT_InsLblV10(F, A)                                                                        \
    F(4, float, date)                                                                                        \
    F(8, std::int32_t, latitude)                                                                             \
    F(12, std::int32_t, longitude)                                                                           \
    F(16, float, altitude)                                                                                   \
    F(20, float, range)                                                                                      \
    F(24, float, rangeSd)                                                                                    \
    F(28, std::uint32_t, rejection)

#define PELKOR_LAYOUT_InsEMLogV12(F, A)                                                                      \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint8_t, deviceId)                                                                             \
    F(9, float, speed)                                                                                       \
    F(13, float, speedSd)                                                                                    \
    F(17, std::uint8_t, rejection)                                                                           \
    F(18, float, latency)

#define PELKOR_LAYOUT_InsSynchroV10(F, A)                                                                    \
    F(4, float, date)                                                                                        \
    F(8, std::uint32_t, timeI)                                                                               \
    F(12, std::uint32_t, timeC)

#define PELKOR_LAYOUT_InsEventMarkerV10(F, A)                                                                \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint8_t, eventId)                                                                              \
    F(9, std::uint32_t, counter)

#define PELKOR_LAYOUT_InsEventMarkerV00(F, A)                                                                \
    F(4, double, date)                                                                                       \
    F(12, std::uint8_t, eventId)                                                                             \
    F(13, std::uint32_t, counter)

#define PELKOR_LAYOUT_InsPlatformOrientationV10(F, A)                                                        \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::int32_t, roll)                                                                                 \
    F(12, std::int32_t, pitch)                                                                               \
    F(16, std::int32_t, drift)

#define PELKOR_LAYOUT_InsEarthGravitationalModelV10(F, A)                                                    \
    F(4, std::uint32_t, date)                                                                                \
    F(8, double, latitude)                                                                                   \
    F(16, double, longitude)                                                                                 \
    F(24, float, chiVerticalDeflection)                                                                      \
    F(28, float, etaVerticalDeflection)                                                                      \
    F(32, float, gravityAnomaly)

#define PELKOR_LAYOUT_InsDmiV10(F, A)                                                                        \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::int32_t, pulseCount)                                                                           \
    F(12, float, samplingTime)                                                                               \
    F(16, float, displacementSd)                                                                             \
    F(20, std::uint8_t, rejection)                                                                           \
    F(21, float, latency)

#define PELKOR_LAYOUT_InsHexapodV10(F, A)                                                                    \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint32_t, counter)                                                                             \
    F(12, float, xPos)                                                                                       \
    F(16, float, yPos)                                                                                       \
    F(20, float, zPos)                                                                                       \
    F(24, float, rxOrientation)                                                                              \
    F(28, float, ryOrientation)                                                                              \
    F(32, float, rzOrientation)                                                                              \
    F(36, std::uint32_t, status)

#define PELKOR_LAYOUT_InsManualSpeedV10(F, A)                                                                \
    F(4, std::uint32_t, date)                                                                                \
    F(8, float, speed)                                                                                       \
    F(12, float, speedSd)

#define PELKOR_LAYOUT_InsLogBookV10(F, A)                                                                    \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint32_t, id)                                                                                  \
    A(12, char, text, 32)

#define PELKOR_LAYOUT_InsVtgV10(F, A)                                                                        \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint8_t, sourceId)                                                                             \
    F(9, std::uint8_t, mode)                                                                                 \
    F(10, float, trueCog)                                                                                    \
    F(14, float, magneticCog)                                                                                \
    F(18, float, sog)                                                                                        \
    F(22, std::uint8_t, rejection)                                                                           \
    F(23, float, latency)

#define PELKOR_LAYOUT_InsMagnetometerV10(F, A)                                                               \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint8_t, sourceId)                                                                             \
    F(9, float, xs1)                                                                                         \
    F(13, float, xs2)                                                                                        \
    F(17, float, xs3)                                                                                        \
    F(21, float, temperature)                                                                                \
    F(25, std::uint8_t, rejection)                                                                           \
    F(26, float, latency)

#define PELKOR_LAYOUT_InsAttitudeV10(F, A)                                                                   \
    F(4, std::uint32_t, date)                                                                                \
    F(8, std::uint8_t, sourceId)                                                                             \
    F(9, std::uint8_t, quality)                                                                              \
    F(10, std::uint32_t, heading)                                                                            \
    F(14, std::int32_t, roll)                                                                                \
    F(18, std::int32_t, pitch)                                                                               \
    F(22, float, eta1sd)                                                                                     \
    F(26, float, eta2sd)                                                                                     \
    F(30, float, eta3sd)                                                                                     \
    F(34, std::uint8_t, rejection)                                                                           \
    F(35, float, latency)

#define PELKOR_LAYOUT_UsblSystemIdentificationV01(F, A)                                                      \
    F(4, std::uint16_t, equipmentType)                                                                       \
    F(6, std::uint16_t, serialNumber)                                                                        \
    F(8, std::uint32_t, fpgaDsp)                                                                             \
    F(12, std::uint32_t, firmwareDsp)                                                                        \
    F(16, std::uint32_t, fpgaMB)                                                                             \
    F(20, std::uint32_t, firmwareMB)                                                                         \
    F(24, std::uint32_t, algorithm)

#define PELKOR_LAYOUT_UsblSystemCharacteristicsV01(F, A)                                                     \
    F(4, float, demodulationFrequency)                                                                       \
    F(8, float, maximumPhaseError)                                                                           \
    F(12, std::int16_t, maximumPhaseShift)

#define PELKOR_LAYOUT_UsblBeaconCharacteristicsV03(F, A)                                                     \
    F(4, std::int16_t, beaconIndex)                                                                          \
    F(6, std::int16_t, beaconCount)                                                                          \
    F(8, std::int16_t, beaconId)                                                                             \
    F(10, std::int16_t, beaconType)                                                                          \
    F(12, std::uint16_t, interrogationCode)                                                                  \
    F(14, std::uint16_t, replyCode)                                                                          \
    F(16, std::uint8_t, usage)                                                                               \
    F(17, std::uint8_t, interrogationMode)                                                                   \
    F(18, std::int16_t, turnAroundTime)                                                                      \
    F(20, float, replysSignalBandwidth)                                                                      \
    F(24, std::uint8_t, depthSource)                                                                         \
    F(25, float, userDefinedDepthAccuracy)                                                                   \
    F(29, float, depthSensorAccuracy)                                                                        \
    F(33, float, demodulationFrequencyOffset)                                                                \
    A(37, char, label, 8)

#define PELKOR_LAYOUT_UsblBeaconCharacteristicsV02(F, A)                                                     \
    F(4, std::int16_t, beaconIndex)                                                                          \
    F(6, std::int16_t, beaconCount)                                                                          \
    F(8, std::int16_t, beaconId)                                                                             \
    F(10, std::int16_t, beaconType)                                                                          \
    F(12, std::uint16_t, interrogationCode)                                                                  \
    F(14, std::uint16_t, replyCode)                                                                          \
    F(16, std::uint8_t, usage)                                                                               \
    F(17, std::uint8_t, interrogationMode)                                                                   \
    F(18, std::int16_t, turnAroundTime)                                                                      \
    F(20, float, replysSignalBandwidth)                                                                      \
    F(24, std::uint8_t, depthSource)                                                                         \
    F(25, float, userDefinedDepthAccuracy)                                                                   \
    F(29, float, depthSensorAccuracy)                                                                        \
    F(33, float, demodulationFrequencyOffset)

#define PELKOR_LAYOUT_UsblBeaconCharacteristicsV01(F, A)                                                     \
    F(4, std::int16_t, beaconIndex)                                                                          \
    F(6, std::int16_t, beaconCount)                                                                          \
    F(8, std::int16_t, beaconId)                                                                             \
    F(10, std::int16_t, beaconType)                                                                          \
    F(12, std::uint16_t, interrogationCode)                                                                  \
    F(14, std::uint16_t, replyCode)                                                                          \
    F(16, std::uint8_t, usage)                                                                               \
    F(17, std::uint8_t, interrogationMode)                                                                   \
    F(18, std::int16_t, turnAroundTime)                                                                      \
    F(20, float, replysSignalBandwidth)                                                                      \
    F(24, std::uint8_t, depthSource)                                                                         \
    F(25, float, userDefinedDepthAccuracy)                                                                   \
    F(29, float, depthSensorAccuracy)

#define PELKOR_LAYOUT_UsblAntennaCharacteristicsV01(F, A)                                                    \
    F(4, float, theoricalH1H2dX)                                                                             \
    F(8, float, theoricalH1H2dY)                                                                             \
    F(12, float, theoricalH1H2dZ)                                                                            \
    F(16, float, theoricalH1H2dP)                                                                            \
    F(20, float, theoricalH2H3dX)                                                                            \
    F(24, float, theoricalH2H3dY)                                                                            \
    F(28, float, theoricalH2H3dZ)                                                                            \
    F(32, float, theoricalH2H3dP)                                                                            \
    F(36, float, theoricalH3H4dX)                                                                            \
    F(40, float, theoricalH3H4dY)                                                                            \
    F(44, float, theoricalH3H4dZ)                                                                            \
    F(48, float, theoricalH3H4dP)                                                                            \
    F(52, float, measuredH1H2dX)                                                                             \
    F(56, float, measuredH1H2dY)                                                                             \
    F(60, float, measuredH1H2dZ)                                                                             \
    F(64, float, measuredH1H2dP)                                                                             \
    F(68, float, measuredH2H3dX)                                                                             \
    F(72, float, measuredH2H3dY)                                                                             \
    F(76, float, measuredH2H3dZ)                                                                             \
    F(80, float, measuredH2H3dP)                                                                             \
    F(84, float, measuredH3H4dX)                                                                             \
    F(88, float, measuredH3H4dY)                                                                             \
    F(92, float, measuredH3H4dZ)                                                                             \
    F(96, float, measuredH3H4dP)

#define PELKOR_LAYOUT_UsblSystemInstallationV01(F, A)                                                        \
    F(4, float, mruHeading)                                                                                  \
    F(8, float, mruRoll)                                                                                     \
    F(12, float, mruPitch)                                                                                   \
    F(16, float, antennaHeading)                                                                             \
    F(20, float, antennaRoll)                                                                                \
    F(24, float, antennaPitch)                                                                               \
    F(28, float, posXv1)                                                                                     \
    F(32, float, posXv2)                                                                                     \
    F(36, float, posXv3)                                                                                     \
    F(40, float, antennaXv1)                                                                                 \
    F(44, float, antennaXv2)                                                                                 \
    F(48, float, antennaXv3)                                                                                 \
    F(52, float, waterlineXv3)                                                                               \
    F(56, float, accDeltaZ)

#define PELKOR_LAYOUT_UsblSvpInterfaceV01(F, A)                                                              \
    F(4, std::int16_t, interfaceIndex)                                                                       \
    F(6, std::int16_t, interfaceCount)                                                                       \
    F(8, float, depth)                                                                                       \
    F(12, float, soundVelocity)

#define PELKOR_LAYOUT_UsblDetectionV01(F, A)                                                                 \
    F(4, std::int16_t, beaconId)                                                                             \
    F(6, std::uint32_t, interrogationSeconds)                                                                \
    F(10, std::uint32_t, interrogationMicroSeconds)                                                          \
    F(14, std::uint32_t, detectionSeconds)                                                                   \
    F(18, std::uint32_t, detectionMicroSeconds)                                                              \
    F(22, std::int32_t, intLatitude)                                                                         \
    F(26, std::int32_t, intLongitude)                                                                        \
    F(30, float, intAltitude)                                                                                \
    F(34, float, intNorthingSd)                                                                              \
    F(38, float, intEastingSd)                                                                               \
    F(42, float, intAltitudeSd)                                                                              \
    F(46, float, intHeading)                                                                                 \
    F(50, float, intRoll)                                                                                    \
    F(54, float, intPitch)                                                                                   \
    F(58, float, intHeave)                                                                                   \
    F(62, float, intHeadingSd)                                                                               \
    F(66, float, intRollSd)                                                                                  \
    F(70, float, intPitchSd)                                                                                 \
    F(74, float, intHeaveSd)                                                                                 \
    F(78, float, intSpeedNorth)                                                                              \
    F(82, float, intSpeedEast)                                                                               \
    F(86, float, intSpeedUp)                                                                                 \
    F(90, std::int32_t, detLatitude)                                                                         \
    F(94, std::int32_t, detLongitude)                                                                        \
    F(98, float, detAltitude)                                                                                \
    F(102, float, detNorthingSd)                                                                             \
    F(106, float, detEastingSd)                                                                              \
    F(110, float, detAltitudeSd)                                                                             \
    F(114, float, detHeading)                                                                                \
    F(118, float, detRoll)                                                                                   \
    F(122, float, detPitch)                                                                                  \
    F(126, float, detHeave)                                                                                  \
    F(130, float, detHeadingSd)                                                                              \
    F(134, float, detRollSd)                                                                                 \
    F(138, float, detPitchSd)                                                                                \
    F(142, float, detHeaveSd)                                                                                \
    F(146, float, detSpeedNorth)                                                                             \
    F(150, float, detSpeedEast)                                                                              \
    F(154, float, detSpeedUp)                                                                                \
    F(158, float, timeH1)                                                                                    \
    F(162, float, timeH2)                                                                                    \
    F(166, float, timeH3)                                                                                    \
    F(170, float, timeH4)                                                                                    \
    F(174, float, phaseH1)                                                                                   \
    F(178, float, phaseH2)                                                                                   \
    F(182, float, phaseH3)                                                                                   \
    F(186, float, phaseH4)                                                                                   \
    F(190, float, snrH1)                                                                                     \
    F(194, float, snrH2)                                                                                     \
    F(198, float, snrH3)                                                                                     \
    F(202, float, snrH4)                                                                                     \
    F(206, std::uint8_t, validity)                                                                           \
    F(207, float, depth)                                                                                     \
    F(211, std::uint8_t, depthSource)                                                                        \
    F(212, float, antennaSv)                                                                                 \
    F(216, std::uint8_t, antennaSvSource)

#define PELKOR_LAYOUT_UsblBeaconPositionV01(F, A)                                                            \
    F(4, std::int16_t, beaconId)                                                                             \
    F(6, std::uint32_t, latency)                                                                             \
    F(10, std::uint32_t, emissionSeconds)                                                                    \
    F(14, std::uint32_t, emissionMicroSeconds)                                                               \
    F(18, std::int32_t, latitude)                                                                            \
    F(22, std::int32_t, longitude)                                                                           \
    F(26, float, depth)                                                                                      \
    F(30, float, northingVa)                                                                                 \
    F(34, float, northingEastingCv)                                                                          \
    F(38, float, northingDepthCv)                                                                            \
    F(42, float, eastingVa)                                                                                  \
    F(46, float, eastingDepthCv)                                                                             \
    F(50, float, depthVa)

#define PELKOR_LAYOUT_UsblAnalogicConfigurationV01(F, A)                                                     \
    F(4, float, c1c2)                                                                                        \
    F(8, float, c2c3)                                                                                        \
    F(12, float, c3c4)

#define PELKOR_LAYOUT_HaldorUtcV01(F, A)                                                                     \
    F(4, std::uint32_t, hdSeconds)                                                                           \
    F(8, std::uint32_t, hdMicroSeconds)                                                                      \
    F(12, std::uint16_t, year)                                                                               \
    F(14, std::uint8_t, month)                                                                               \
    F(15, std::uint8_t, day)                                                                                 \
    F(16, std::uint8_t, hour)                                                                                \
    F(17, std::uint8_t, minute)                                                                              \
    F(18, float, second)

#define PELKOR_LAYOUT_HaldorStartOfRecurrenceV01(F, A)                                                       \
    F(4, std::uint32_t, seconds)                                                                             \
    F(8, std::uint32_t, microSeconds)                                                                        \
    F(12, std::uint16_t, recurrenceNumber)                                                                   \
    F(14, std::uint16_t, interrogationCode)

#define PELKOR_LAYOUT_HaldorSlamPositionV01(F, A)                                                            \
    F(4, std::uint32_t, seconds)                                                                             \
    F(8, std::uint32_t, microSeconds)                                                                        \
    F(12, std::uint8_t, beaconId)                                                                            \
    F(13, std::int32_t, latitude)                                                                            \
    F(17, std::int32_t, longitude)                                                                           \
    F(21, float, depth)                                                                                      \
    F(25, std::uint8_t, status)                                                                              \
    F(26, float, northingSd)                                                                                 \
    F(30, float, eastingSd)                                                                                  \
    F(34, float, depthSd)                                                                                    \
    F(38, float, northingEastingCv)

#define PELKOR_LAYOUT_HaldorTravelTimeV01(F, A)                                                              \
    F(4, std::uint32_t, seconds)                                                                             \
    F(8, std::uint32_t, microSeconds)                                                                        \
    F(12, std::uint8_t, beaconId)                                                                            \
    F(13, std::uint16_t, replyCode)                                                                          \
    F(15, std::uint32_t, travelTime)                                                                         \
    F(19, float, travelTimeSd)                                                                               \
    F(23, float, latency)                                                                                    \
    F(27, std::uint8_t, status)

#define PELKOR_LAYOUT_HaldorRangeV02(F, A)                                                                   \
    F(4, std::uint32_t, seconds)                                                                             \
    F(8, std::uint32_t, microSeconds)                                                                        \
    F(12, std::uint8_t, beaconIdFrom)                                                                        \
    F(13, std::uint8_t, beaconIdTo)                                                                          \
    F(14, std::uint8_t, relay)                                                                               \
    F(15, std::uint16_t, replyCode)                                                                          \
    F(17, std::int32_t, latitude)                                                                            \
    F(21, std::int32_t, longitude)                                                                           \
    F(25, float, depth)                                                                                      \
    F(29, float, range)                                                                                      \
    F(33, float, rangeSd)                                                                                    \
    F(37, float, latency)                                                                                    \
    F(41, std::uint8_t, status)

#define PELKOR_LAYOUT_HaldorRangeV01(F, A)                                                                   \
    F(4, std::uint32_t, seconds)                                                                             \
    F(8, std::uint32_t, microSeconds)                                                                        \
    F(12, std::uint8_t, beaconId)                                                                            \
    F(13, std::uint16_t, replyCode)                                                                          \
    F(15, std::int32_t, latitude)                                                                            \
    F(19, std::int32_t, longitude)                                                                           \
    F(23, float, depth)                                                                                      \
    F(27, float, range)                                                                                      \
    F(31, float, rangeSd)                                                                                    \
    F(35, float, latency)                                                                                    \
    F(39, std::uint8_t, status)

#define PELKOR_LAYOUT_HaldorSvPressureV03(F, A)                                                              \
    F(4, std::uint32_t, seconds)                                                                             \
    F(8, std::uint32_t, microSeconds)                                                                        \
    F(12, std::uint8_t, deviceId)                                                                            \
    F(13, float, conductivity)                                                                               \
    F(17, float, pressure)                                                                                   \
    F(21, float, salinity)                                                                                   \
    F(25, float, depth)                                                                                      \
    F(29, float, soundVelocity)                                                                              \
    F(33, float, soundVelocitySd)

#define PELKOR_LAYOUT_HaldorSvPressureV02(F, A)                                                              \
    F(4, std::uint32_t, seconds)                                                                             \
    F(8, std::uint32_t, microSeconds)                                                                        \
    F(12, std::uint8_t, deviceId)                                                                            \
    F(13, float, conductivity)                                                                               \
    F(17, float, pressure)                                                                                   \
    F(21, float, salinity)                                                                                   \
    F(25, float, soundVelocity)                                                                              \
    F(29, float, soundVelocitySd)

#define PELKOR_LAYOUT_HaldorSvPressureV01(F, A)                                                              \
    F(4, std::uint32_t, seconds)                                                                             \
    F(8, std::uint32_t, microSeconds)                                                                        \
    F(12, std::uint8_t, deviceId)                                                                            \
    F(13, float, conductivity)                                                                               \
    F(17, float, pressure)                                                                                   \
    F(21, float, salinity)                                                                                   \
    F(25, float, soundVelocity)

#define PELKOR_LAYOUT_HaldorPositionV01(F, A)                                                                \
    F(4, std::uint32_t, seconds)                                                                             \
    F(8, std::uint32_t, microSeconds)                                                                        \
    F(12, std::uint8_t, deviceId)                                                                            \
    F(13, std::uint8_t, beaconId)                                                                            \
    F(14, std::int32_t, latitude)                                                                            \
    F(18, std::int32_t, longitude)                                                                           \
    F(22, float, northingSd)                                                                                 \
    F(26, float, eastingSd)                                                                                  \
    F(30, float, northingEastingCv)

#define PELKOR_LAYOUT_HaldorDepthV01(F, A)                                                                   \
    F(4, std::uint32_t, seconds)                                                                             \
    F(8, std::uint32_t, microSeconds)                                                                        \
    F(12, std::uint8_t, deviceId)                                                                            \
    F(13, std::uint8_t, beaconId)                                                                            \
    F(14, float, depth)                                                                                      \
    F(18, float, depthSd)

#define PELKOR_LAYOUT_HaldorSpeedV01(F, A)                                                                   \
    F(4, std::uint32_t, seconds)                                                                             \
    F(8, std::uint32_t, microSeconds)                                                                        \
    F(12, std::uint8_t, deviceId)                                                                            \
    F(13, std::uint8_t, beaconId)                                                                            \
    F(14, float, speedNorth)                                                                                 \
    F(18, float, speedEast)                                                                                  \
    F(22, float, speedUp)                                                                                    \
    F(26, float, speedNorthSd)                                                                               \
    F(30, float, speedEastSd)                                                                                \
    F(34, float, speedUpSd)

#define PELKOR_LAYOUT_HaldorBeaconConfigurationV02(F, A)                                                     \
    F(4, std::uint8_t, beaconIndex)                                                                          \
    F(5, std::uint8_t, beaconCount)                                                                          \
    F(6, std::uint8_t, beaconId)                                                                             \
    F(7, std::int16_t, beaconType)                                                                           \
    F(9, std::uint16_t, iif)                                                                                 \
    F(11, std::uint16_t, crf)                                                                                \
    F(13, std::uint16_t, cif)                                                                                \
    F(15, std::uint16_t, irf)                                                                                \
    F(17, std::uint16_t, turnAroundTime)                                                                     \
    F(19, std::uint8_t, interrogationMode)                                                                   \
    F(20, std::uint16_t, blankingTime)                                                                       \
    F(22, std::uint8_t, relay)                                                                               \
    F(23, std::uint8_t, fixed)                                                                               \
    F(24, std::uint8_t, slam)                                                                                \
    F(25, std::uint8_t, endSlamMethod)                                                                       \
    F(26, std::uint8_t, restartAutomatically)                                                                \
    F(27, float, endThreshold)                                                                               \
    F(31, std::uint8_t, externalDepthSensor)                                                                 \
    A(32, char, label, 10)

#define PELKOR_LAYOUT_HaldorBeaconConfigurationV01(F, A)                                                     \
    F(4, std::uint8_t, beaconIndex)                                                                          \
    F(5, std::uint8_t, beaconCount)                                                                          \
    F(6, std::uint8_t, beaconId)                                                                             \
    F(7, std::int16_t, beaconType)                                                                           \
    F(9, std::uint16_t, iif)                                                                                 \
    F(11, std::uint16_t, crf)                                                                                \
    F(13, std::uint16_t, cif)                                                                                \
    F(15, std::uint16_t, irf)                                                                                \
    F(17, std::uint16_t, turnAroundTime)                                                                     \
    F(19, std::uint8_t, interrogationMode)                                                                   \
    F(20, std::uint16_t, blankingTime)                                                                       \
    F(22, std::uint8_t, relay)                                                                               \
    F(23, std::uint8_t, fixed)                                                                               \
    F(24, std::uint8_t, slam)                                                                                \
    F(25, std::uint8_t, autoSlam)

#define PELKOR_LAYOUT_HaldorSystemConfigurationV02(F, A)                                                     \
    F(4, std::uint8_t, autoTracking)                                                                         \
    F(5, std::uint8_t, verboseMode)                                                                          \
    F(6, std::uint8_t, synchro)                                                                              \
    F(7, std::uint16_t, recurrence)                                                                          \
    F(9, std::uint16_t, haldorStd)                                                                           \
    F(11, float, turnAroundTime)                                                                             \
    F(15, std::uint16_t, blankingTime)                                                                       \
    F(17, std::uint8_t, directCycleUse)                                                                      \
    F(18, std::uint8_t, interrogationMode)

#define PELKOR_LAYOUT_HaldorSystemConfigurationV01(F, A)                                                     \
    F(4, std::uint8_t, autoTracking)                                                                         \
    F(5, std::uint8_t, verboseMode)                                                                          \
    F(6, std::uint8_t, synchro)                                                                              \
    F(7, std::uint16_t, recurrence)                                                                          \
    F(9, std::uint16_t, haldorStd)                                                                           \
    F(11, float, turnAroundTime)                                                                             \
    F(15, std::uint16_t, blankingTime)

#define PELKOR_LAYOUT_HaldorInitialPositionV02(F, A)                                                         \
    F(4, std::uint8_t, beaconId)                                                                             \
    F(5, std::int32_t, latitude)                                                                             \
    F(9, std::int32_t, longitude)                                                                            \
    F(13, float, depth)                                                                                      \
    F(17, float, northingSd)                                                                                 \
    F(21, float, eastingSd)                                                                                  \
    F(25, float, depthSd)                                                                                    \
    F(29, float, northingEastingCv)                                                                          \
    F(33, std::uint8_t, positionStatus)                                                                      \
    F(34, std::uint8_t, depthStatus)                                                                         \
    F(35, std::uint8_t, fixedPosition)                                                                       \
    F(36, std::uint8_t, fixedDepth)                                                                          \
    F(37, std::uint8_t, usblUpdate)                                                                          \
    A(38, char, usblTpCode, 4)

#define PELKOR_LAYOUT_HaldorInitialPositionV01(F, A)                                                         \
    F(4, std::uint8_t, beaconId)                                                                             \
    F(5, std::int32_t, latitude)                                                                             \
    F(9, std::int32_t, longitude)                                                                            \
    F(13, float, depth)                                                                                      \
    F(17, float, northingSd)                                                                                 \
    F(21, float, eastingSd)                                                                                  \
    F(25, float, depthSd)                                                                                    \
    F(29, float, northingEastingCv)                                                                          \
    F(33, std::uint8_t, positionStatus)                                                                      \
    F(34, std::uint8_t, depthStatus)

#define PELKOR_LAYOUT_HaldorInitialSpeedV01(F, A)                                                            \
    F(4, float, speedNorth)                                                                                  \
    F(8, float, speedEast)                                                                                   \
    F(12, float, speedUp)                                                                                    \
    F(16, float, speedNorthSd)                                                                               \
    F(20, float, speedEastSd)                                                                                \
    F(24, float, speedUpSd)

#define PELKOR_LAYOUT_HaldorBeaconNetworkGeometryV01(F, A)                                                   \
    F(4, std::uint8_t, beaconId1)                                                                            \
    F(5, std::uint8_t, beaconId2)                                                                            \
    F(6, float, range)                                                                                       \
    F(10, float, rangeSd)

#define PELKOR_LAYOUT_HaldorAcousticChannelConfV01(F, A)                                                     \
    F(4, std::uint8_t, channelId)                                                                            \
    F(5, std::uint16_t, interrogationCode)                                                                   \
    F(7, std::uint16_t, replyCode)                                                                           \
    F(9, std::uint8_t, interrogationMode)                                                                    \
    F(10, std::uint16_t, turnAroundTime)                                                                     \
    F(12, std::uint16_t, blankingTime)                                                                       \
    F(14, std::uint8_t, timeout)

#define PELKOR_LAYOUT_HaldorTrackingV01(F, A)                                                                \
    F(4, std::uint32_t, seconds)                                                                             \
    F(8, std::uint32_t, microSeconds)                                                                        \
    F(12, std::uint8_t, tracking)

#define PELKOR_LAYOUT_HaldorTidePredictionConfigurationV02(F, A)                                             \
    F(4, std::int16_t, timeOffset)                                                                           \
    F(6, float, atmosphericPressure)

#define PELKOR_LAYOUT_HaldorTidePredictionV01(F, A)                                                          \
    F(4, std::int16_t, index)                                                                                \
    F(6, std::int16_t, count)                                                                                \
    F(8, std::uint32_t, seconds)                                                                             \
    F(12, std::uint32_t, microSeconds)                                                                       \
    F(16, float, height)

#define PELKOR_LAYOUT_HaldorTideV01(F, A)                                                                    \
    F(4, std::uint32_t, seconds)                                                                             \
    F(8, std::uint32_t, microSeconds)                                                                        \
    F(12, float, height)

// Every layout: L(layout, record name without the _S_ prefix, name of frame byte 3).
#define PELKOR_LAYOUTS(L)                                                                                    \
    L(InsFogAcc, insFogAcc, equipmentType)                                                                   \
    L(InsImuV10, insImuV10, version)                                                                         \
    L(InsImuV00, insImuV00, version)                                                                         \
    L(InsImu2V20, insImu2V20, version)                                                                       \
    L(InsImu2V11, insImu2V11, version)                                                                       \
    L(InsImu2V10, insImu2V10, version)                                                                       \
    L(InsKeyBlockV10, insKeyBlockV10, version)                                                               \
    L(InsOrvikNavV22, insOrvikNavV22, version)                                                               \
    L(InsOrvikNavV20, insOrvikNavV20, version)                                                               \
    L(InsOrvikNavV11, insOrvikNavV11, version)                                                               \
    L(InsOrvikNavV10, insOrvikNavV10, version)                                                               \
    L(InsOrvikVehicleV10, insOrvikVehicleV10, version)                                                       \
    L(InsKalmanStateV11, insKalmanStateV11, version)                                                         \
    L(InsKalmanStateV10, insKalmanStateV10, version)                                                         \
    L(InsTemperatureV11, insTemperatureV11, version)                                                         \
    L(InsTemperatureV10, insTemperatureV10, version)                                                         \
    L(InsLogBTV13, insLogBTV13, version)                                                                     \
    L(InsLogBTV12, insLogBTV12, version)                                                                     \
    L(InsLogBTV11, insLogBTV11, version)                                                                     \
    L(InsLogBTV10, insLogBTV10, version)                                                                     \
    L(InsGpsV15, insGpsV15, version)                                                                         \
    L(InsGpsV14, insGpsV14, version)                                                                         \
    L(InsGpsV13, insGpsV13, version)                                                                         \
    L(InsGpsV12, insGpsV12, version)                                                                         \
    L(InsGpsV11, insGpsV11, version)                                                                         \
    L(InsGpsV10, insGpsV10, version)                                                                         \
    L(InsDepthV13, insDepthV13, version)                                                                     \
    L(InsDepthV12, insDepthV12, version)                                                                     \
    L(InsDepthV11, insDepthV11, version)                                                                     \
    L(InsDepthV10, insDepthV10, version)                                                                     \
    L(InsUsblV14, insUsblV14, version)                                                                       \
    L(InsUsblV13, insUsblV13, version)                                                                       \
    L(InsUsblV12, insUsblV12, version)                                                                       \
    L(InsUtcV13, insUtcV13, version)                                                                         \
    L(InsUtcV12, insUtcV12, version)                                                                         \
    L(InsUtcV11, insUtcV11, version)                                                                         \
    L(InsLblV13, insLblV13, version)                                                                         \
    L(InsLblV12, insLblV12, version)                                                                         \
    L(InsLblV10, insLblV10, version)                                                                         \
    L(InsEMLogV12, insEMLogV12, version)                                                                     \
    L(InsSynchroV10, insSynchroV10, version)                                                                 \
    L(InsEventMarkerV10, insEventMarkerV10, version)                                                         \
    L(InsEventMarkerV00, insEventMarkerV00, version)                                                         \
    L(InsPlatformOrientationV10, insPlatformOrientationV10, version)                                         \
    L(InsEarthGravitationalModelV10, insEarthGravitationalModelV10, version)                                 \
    L(InsDmiV10, insDmiV10, version)                                                                         \
    L(InsHexapodV10, insHexapodV10, version)                                                                 \
    L(InsManualSpeedV10, insManualSpeedV10, version)                                                         \
    L(InsLogBookV10, insLogBookV10, version)                                                                 \
    L(InsVtgV10, insVtgV10, version)                                                                         \
    L(InsMagnetometerV10, insMagnetometerV10, version)                                                       \
    L(InsAttitudeV10, insAttitudeV10, version)                                                               \
    L(UsblSystemIdentificationV01, usblSystemIdentificationV01, version)                                     \
    L(UsblSystemCharacteristicsV01, usblSystemCharacteristicsV01, version)                                   \
    L(UsblBeaconCharacteristicsV03, usblBeaconCharacteristicsV03, version)                                   \
    L(UsblBeaconCharacteristicsV02, usblBeaconCharacteristicsV02, version)                                   \
    L(UsblBeaconCharacteristicsV01, usblBeaconCharacteristicsV01, version)                                   \
    L(UsblAntennaCharacteristicsV01, usblAntennaCharacteristicsV01, version)                                 \
    L(UsblSystemInstallationV01, usblSystemInstallationV01, version)                                         \
    L(UsblSvpInterfaceV01, usblSvpInterfaceV01, version)                                                     \
    L(UsblDetectionV01, usblDetectionV01, version)                                                           \
    L(UsblBeaconPositionV01, usblBeaconPositionV01, version)                                                 \
    L(UsblAnalogicConfigurationV01, usblAnalogicConfigurationV01, version)                                   \
    L(HaldorUtcV01, haldorUtcV01, version)                                                                   \
    L(HaldorStartOfRecurrenceV01, haldorStartOfRecurrenceV01, version)                                       \
    L(HaldorSlamPositionV01, haldorSlamPositionV01, version)                                                 \
    L(HaldorTravelTimeV01, haldorTravelTimeV01, version)                                                     \
    L(HaldorRangeV02, haldorRangeV02, version)                                                               \
    L(HaldorRangeV01, haldorRangeV01, version)                                                               \
    L(HaldorSvPressureV03, haldorSvPressureV03, version)                                                     \
    L(HaldorSvPressureV02, haldorSvPressureV02, version)                                                     \
    L(HaldorSvPressureV01, haldorSvPressureV01, version)                                                     \
    L(HaldorPositionV01, haldorPositionV01, version)                                                         \
    L(HaldorDepthV01, haldorDepthV01, version)                                                               \
    L(HaldorSpeedV01, haldorSpeedV01, version)                                                               \
    L(HaldorBeaconConfigurationV02, haldorBeaconConfigurationV02, version)                                   \
    L(HaldorBeaconConfigurationV01, haldorBeaconConfigurationV01, version)                                   \
    L(HaldorSystemConfigurationV02, haldorSystemConfigurationV02, version)                                   \
    L(HaldorSystemConfigurationV01, haldorSystemConfigurationV01, version)                                   \
    L(HaldorInitialPositionV02, haldorInitialPositionV02, version)                                           \
    L(HaldorInitialPositionV01, haldorInitialPositionV01, version)                                           \
    L(HaldorInitialSpeedV01, haldorInitialSpeedV01, version)                                                 \
    L(HaldorBeaconNetworkGeometryV01, haldorBeaconNetworkGeometryV01, version)                               \
    L(HaldorAcousticChannelConfV01, haldorAcousticChannelConfV01, version)                                   \
    L(HaldorTrackingV01, haldorTrackingV01, version)                                                         \
    L(HaldorTidePredictionConfigurationV02, haldorTidePredictionConfigurationV02, version)                   \
    L(HaldorTidePredictionV01, haldorTidePredictionV01, version)                                             \
    L(HaldorTideV01, haldorTideV01, version)

// Every telegram the decoder knows, in handler order:
// T(handler name after F_on, id, version, size, checksum, implied INS generation, layout).
// The FogAcc row stands for every value of byte 3. OrvikConfiguration (TV) is variable-size:
// size 0, no layout, and its handler also receives the frame length. Layout None: no decoder.
#define PELKOR_TELEGRAMS(T, TV)                                                                              \
    T(InsFogAcc, 0x00, 0x00, 58, sumUnsigned, implyII, InsFogAcc)                                            \
    T(InsImuV10, 0x0C, 0x10, 43, sumUnsigned, implyNothing, InsImuV10)                                       \
    T(InsImuV00, 0x0C, 0x00, 87, sumSigned, implyIII, InsImuV00)                                             \
    T(InsImu2V20, 0x11, 0x20, 41, sumUnsigned, implyNothing, InsImu2V20)                                     \
    T(InsImu2V11, 0x11, 0x11, 42, sumUnsigned, implyNothing, InsImu2V11)                                     \
    T(InsImu2V10, 0x11, 0x10, 54, sumUnsigned, implyNothing, InsImu2V10)                                     \
    T(InsKeyBlockV10, 0x16, 0x10, 31, sumUnsigned, notListed, InsKeyBlockV10)                                \
    T(InsOrvikNavV22, 0x12, 0x22, 90, sumUnsigned, notListed, InsOrvikNavV22)                                \
    T(InsOrvikNavV21, 0x12, 0x21, 78, sumUnsigned, notListed, InsOrvikNavV20)                                \
    T(InsOrvikNavV20, 0x12, 0x20, 78, sumUnsigned, notListed, InsOrvikNavV20)                                \
    T(InsOrvikNavV11, 0x12, 0x11, 58, sumUnsigned, notListed, InsOrvikNavV11)                                \
    T(InsOrvikNavV10, 0x12, 0x10, 54, sumUnsigned, notListed, InsOrvikNavV10)                                \
    T(InsOrvikVehicleV10, 0x2A, 0x10, 42, sumUnsigned, notListed, InsOrvikVehicleV10)                        \
    T(InsKalmanStateV11, 0x13, 0x11, 82, sumUnsigned, notListed, InsKalmanStateV11)                          \
    T(InsKalmanStateV10, 0x13, 0x10, 46, sumUnsigned, notListed, InsKalmanStateV10)                          \
    TV(InsOrvikConfigurationV10, 0x14, 0x10, 0, sumUnsigned, notListed, None)                                \
    T(InsTemperatureV11, 0x10, 0x11, 42, sumUnsigned, notListed, InsTemperatureV11)                          \
    T(InsTemperatureV10, 0x10, 0x10, 26, sumUnsigned, notListed, InsTemperatureV10)                          \
    T(InsLogBTV13, 0x01, 0x13, 52, sumUnsigned, implyIII, InsLogBTV13)                                       \
    T(InsLogBTV12, 0x01, 0x12, 51, sumUnsigned, implyNothing, InsLogBTV12)                                   \
    T(InsLogBTV11, 0x01, 0x11, 50, byGeneration, implyNothing, InsLogBTV11)                                  \
    T(InsLogBTV10, 0x01, 0x10, 34, sumUnsigned, implyII, InsLogBTV10)                                        \
    T(InsGpsV15, 0x02, 0x15, 56, sumUnsigned, implyNothing, InsGpsV15)                                       \
    T(InsGpsV14, 0x02, 0x14, 48, sumUnsigned, implyNothing, InsGpsV14)                                       \
    T(InsGpsV13, 0x02, 0x13, 51, sumSigned, implyIII, InsGpsV13)                                             \
    T(InsGpsV12, 0x02, 0x12, 47, byGeneration, implyNothing, InsGpsV12)                                      \
    T(InsGpsV11, 0x02, 0x11, 39, sumUnsigned, implyII, InsGpsV11)                                            \
    T(InsGpsV10, 0x02, 0x10, 23, sumUnsigned, implyII, InsGpsV10)                                            \
    T(InsDepthV13, 0x03, 0x13, 27, sumUnsigned, implyNothing, InsDepthV13)                                   \
    T(InsDepthV12, 0x03, 0x12, 23, sumUnsigned, implyNothing, InsDepthV12)                                   \
    T(InsDepthV11, 0x03, 0x11, 22, byGeneration, implyNothing, InsDepthV11)                                  \
    T(InsDepthV10, 0x03, 0x10, 14, sumUnsigned, implyII, InsDepthV10)                                        \
    T(InsUsblV14, 0x04, 0x14, 45, sumUnsigned, implyNothing, InsUsblV14)                                     \
    T(InsUsblV13, 0x04, 0x13, 48, byGeneration, implyNothing, InsUsblV13)                                    \
    T(InsUsblV12, 0x04, 0x12, 40, byGeneration, implyNothing, InsUsblV12)                                    \
    T(InsUsblV11, 0x04, 0x11, 39, byGeneration, implyNothing, InsGpsV11)                                     \
    T(InsUsblV10, 0x04, 0x10, 23, sumUnsigned, implyII, InsGpsV10)                                           \
    T(InsUtcV13, 0x05, 0x13, 18, sumUnsigned, implyNothing, InsUtcV13)                                       \
    T(InsUtcV12, 0x05, 0x12, 26, sumSigned, implyIII, InsUtcV12)                                             \
    T(InsUtcV11, 0x05, 0x11, 22, sumSigned, implyIII, InsUtcV11)                                             \
    T(InsUtcV10, 0x05, 0x10, 14, byGeneration, implyNothing, InsDepthV10)                                    \
    T(InsLogWTV13, 0x06, 0x13, 52, sumUnsigned, implyIII, InsLogBTV13)                                       \
    T(InsLogWTV12, 0x06, 0x12, 51, sumUnsigned, implyNothing, InsLogBTV12)                                   \
    T(InsLogWTV11, 0x06, 0x11, 50, byGeneration, implyNothing, InsLogBTV11)                                  \
    T(InsLogWTV10, 0x06, 0x10, 34, sumUnsigned, implyII, InsLogBTV10)                                        \
    T(InsLblV13, 0x08, 0x13, 43, sumUnsigned, notListed, InsLblV13)                                          \
    T(InsLblV12, 0x08, 0x12, 36, sumUnsigned, notListed, InsLblV12)                                          \
    T(InsLblV11, 0x08, 0x11, 39, byGeneration, notListed, InsGpsV11)                                         \
    T(InsLblV10, 0x08, 0x10, 34, byGeneration, notListed, InsLblV10)                                         \
    T(InsEMLogV12, 0x09, 0x12, 24, sumUnsigned, notListed, InsEMLogV12)                                      \
    T(InsEMLogV11, 0x09, 0x11, 23, sumUnsigned, notListed, InsDepthV12)                                      \
    T(InsEMLogV10, 0x09, 0x10, 22, byGeneration, notListed, InsDepthV11)                                     \
    T(InsSynchroV10, 0x0A, 0x10, 18, sumUnsigned, implyII, InsSynchroV10)                                    \
    T(InsEventMarkerV11, 0x0F, 0x11, 15, sumUnsigned, implyNothing, InsEventMarkerV10)                       \
    T(InsEventMarkerV10, 0x0F, 0x10, 15, sumUnsigned, implyNothing, InsEventMarkerV10)                       \
    T(InsEventMarkerV00, 0x0F, 0x00, 19, sumSigned, implyIII, InsEventMarkerV00)                             \
    T(InsPlatformOrientationV10, 0x15, 0x10, 22, sumUnsigned, implyIII, InsPlatformOrientationV10)           \
    T(InsEarthGravitationalModelV10, 0x23, 0x10, 38, sumUnsigned, implyIII, InsEarthGravitationalModelV10)   \
    T(InsStatusV10, 0x17, 0x10, 15, sumUnsigned, implyIII, InsEventMarkerV10)                                \
    T(InsDmiV10, 0x18, 0x10, 27, sumUnsigned, implyIII, InsDmiV10)                                           \
    T(InsHexapodV10, 0x24, 0x10, 42, sumUnsigned, implyIII, InsHexapodV10)                                   \
    T(InsManualSpeedV10, 0x25, 0x10, 18, sumUnsigned, implyIII, InsManualSpeedV10)                           \
    T(InsLogBookV10, 0x26, 0x10, 46, sumUnsigned, implyIII, InsLogBookV10)                                   \
    T(InsVtgV10, 0x27, 0x10, 29, sumUnsigned, notListed, InsVtgV10)                                          \
    T(InsMagnetometerV10, 0x2B, 0x10, 32, sumUnsigned, implyIII, InsMagnetometerV10)                         \
    T(InsAttitudeV10, 0x2C, 0x10, 41, sumUnsigned, implyIII, InsAttitudeV10)                                 \
    T(InsGps2V15, 0x07, 0x15, 56, sumUnsigned, notListed, InsGpsV15)                                         \
    T(InsGps2V14, 0x07, 0x14, 48, sumUnsigned, notListed, InsGpsV14)                                         \
    T(InsGps2V13, 0x07, 0x13, 51, sumSigned, notListed, InsGpsV13)                                           \
    T(InsGps2V12, 0x07, 0x12, 47, byGeneration, notListed, InsGpsV12)                                        \
    T(InsGpsMV15, 0x0D, 0x15, 56, sumUnsigned, notListed, InsGpsV15)                                         \
    T(InsGpsMV14, 0x0D, 0x14, 48, sumUnsigned, notListed, InsGpsV14)                                         \
    T(InsGpsMV13, 0x0D, 0x13, 51, sumSigned, notListed, InsGpsV13)                                           \
    T(InsGpsMV12, 0x0D, 0x12, 47, byGeneration, notListed, InsGpsV12)                                        \
    T(UsblSystemIdentificationV01, 0x80, 0x01, 30, sumUnsigned, notListed, UsblSystemIdentificationV01)      \
    T(UsblSystemCharacteristicsV01, 0x81, 0x01, 16, sumUnsigned, notListed, UsblSystemCharacteristicsV01)    \
    T(UsblBeaconCharacteristicsV03, 0x82, 0x03, 47, sumUnsigned, notListed, UsblBeaconCharacteristicsV03)    \
    T(UsblBeaconCharacteristicsV02, 0x82, 0x02, 39, sumUnsigned, notListed, UsblBeaconCharacteristicsV02)    \
    T(UsblBeaconCharacteristicsV01, 0x82, 0x01, 35, sumUnsigned, notListed, UsblBeaconCharacteristicsV01)    \
    T(UsblAntennaCharacteristicsV01, 0x83, 0x01, 102, sumUnsigned, notListed, UsblAntennaCharacteristicsV01) \
    T(UsblSystemInstallationV01, 0x84, 0x01, 62, sumUnsigned, notListed, UsblSystemInstallationV01)          \
    T(UsblSvpInterfaceV01, 0x85, 0x01, 18, sumUnsigned, notListed, UsblSvpInterfaceV01)                      \
    T(UsblDetectionV01, 0x86, 0x01, 219, sumUnsigned, notListed, UsblDetectionV01)                           \
    T(UsblBeaconPositionV01, 0x87, 0x01, 56, sumUnsigned, notListed, UsblBeaconPositionV01)                  \
    T(UsblAnalogicConfigurationV01, 0x88, 0x01, 18, sumUnsigned, notListed, UsblAnalogicConfigurationV01)    \
    T(HaldorUtcV01, 0x32, 0x01, 24, sumUnsigned, notListed, HaldorUtcV01)                                    \
    T(HaldorStartOfRecurrenceV01, 0x33, 0x01, 18, sumUnsigned, notListed, HaldorStartOfRecurrenceV01)        \
    T(HaldorSlamPositionV01, 0x34, 0x01, 44, sumUnsigned, notListed, HaldorSlamPositionV01)                  \
    T(HaldorTravelTimeV01, 0x36, 0x01, 30, sumUnsigned, notListed, HaldorTravelTimeV01)                      \
    T(HaldorRangeV02, 0x35, 0x02, 44, sumUnsigned, notListed, HaldorRangeV02)                                \
    T(HaldorRangeV01, 0x35, 0x01, 42, sumUnsigned, notListed, HaldorRangeV01)                                \
    T(HaldorSvPressureV03, 0x37, 0x03, 39, sumUnsigned, notListed, HaldorSvPressureV03)                      \
    T(HaldorSvPressureV02, 0x37, 0x02, 35, sumUnsigned, notListed, HaldorSvPressureV02)                      \
    T(HaldorSvPressureV01, 0x37, 0x01, 31, sumUnsigned, notListed, HaldorSvPressureV01)                      \
    T(HaldorPositionV01, 0x38, 0x01, 36, sumUnsigned, notListed, HaldorPositionV01)                          \
    T(HaldorDepthV01, 0x39, 0x01, 24, sumUnsigned, notListed, HaldorDepthV01)                                \
    T(HaldorSpeedV01, 0x3A, 0x01, 40, sumUnsigned, notListed, HaldorSpeedV01)                                \
    T(HaldorSvpLayerV01, 0x3B, 0x01, 18, sumUnsigned, notListed, UsblSvpInterfaceV01)                        \
    T(HaldorBeaconConfigurationV02, 0x3C, 0x02, 44, sumUnsigned, notListed, HaldorBeaconConfigurationV02)    \
    T(HaldorBeaconConfigurationV01, 0x3C, 0x01, 28, sumUnsigned, notListed, HaldorBeaconConfigurationV01)    \
    T(HaldorSystemConfigurationV02, 0x3D, 0x02, 21, sumUnsigned, notListed, HaldorSystemConfigurationV02)    \
    T(HaldorSystemConfigurationV01, 0x3D, 0x01, 19, sumUnsigned, notListed, HaldorSystemConfigurationV01)    \
    T(HaldorInitialPositionV02, 0x3E, 0x02, 44, sumUnsigned, notListed, HaldorInitialPositionV02)            \
    T(HaldorInitialPositionV01, 0x3E, 0x01, 37, sumUnsigned, notListed, HaldorInitialPositionV01)            \
    T(HaldorInitialSpeedV01, 0x40, 0x01, 30, sumUnsigned, notListed, HaldorInitialSpeedV01)                  \
    T(HaldorInitialAccelerationV01, 0x41, 0x01, 30, sumUnsigned, notListed, HaldorInitialSpeedV01)           \
    T(HaldorBeaconNetworkGeometryV01, 0x42, 0x01, 16, sumUnsigned, notListed,                                \
      HaldorBeaconNetworkGeometryV01)                                                                        \
    T(HaldorAcousticChannelConfV01, 0x43, 0x01, 17, sumUnsigned, notListed, HaldorAcousticChannelConfV01)    \
    T(HaldorVersionV07, 0x49, 0x07, 30, sumUnsigned, notListed, UsblSystemIdentificationV01)                 \
    T(HaldorVersionV06, 0x49, 0x06, 30, sumUnsigned, notListed, UsblSystemIdentificationV01)                 \
    T(HaldorVersionV05, 0x49, 0x05, 30, sumUnsigned, notListed, UsblSystemIdentificationV01)                 \
    T(HaldorVersionV04, 0x49, 0x04, 30, sumUnsigned, notListed, UsblSystemIdentificationV01)                 \
    T(HaldorVersionV03, 0x49, 0x03, 30, sumUnsigned, notListed, UsblSystemIdentificationV01)                 \
    T(HaldorVersionV02, 0x49, 0x02, 30, sumUnsigned, notListed, UsblSystemIdentificationV01)                 \
    T(HaldorVersionV01, 0x49, 0x01, 30, sumUnsigned, notListed, UsblSystemIdentificationV01)                 \
    T(HaldorTrackingV01, 0x4A, 0x01, 15, sumUnsigned, notListed, HaldorTrackingV01)                          \
    T(HaldorTideCompensationConfigurationV01, 0x4B, 0x01, 7, sumUnsigned, notListed, None)                   \
    T(HaldorTidePredictionConfigurationV02, 0x4C, 0x02, 12, sumUnsigned, notListed,                          \
      HaldorTidePredictionConfigurationV02)                                                                  \
    T(HaldorTidePredictionConfigurationV01, 0x4C, 0x01, 10, sumUnsigned, notListed, None)                    \
    T(HaldorTidePredictionV01, 0x4D, 0x01, 22, sumUnsigned, notListed, HaldorTidePredictionV01)              \
    T(HaldorTideV01, 0x4E, 0x01, 18, sumUnsigned, notListed, HaldorTideV01)
