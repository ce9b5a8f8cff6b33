/* The interface that lab scripts compile against. Its presence marks the repository root for the Lab. */
#ifndef KX1_LAB_API_H
#define KX1_LAB_API_H

#if defined(_WIN32)
#define LAB_EXPORT extern "C" __declspec(dllexport)
#else
#define LAB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#endif
