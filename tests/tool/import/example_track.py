#!/usr/bin/env python3
# Writes the README's example track as GPX: 3.4 km with a 700 m curve, a 333 m curve the other
# way and a gentle climb, points every 5 m, and three named waypoints. The shape is drawn on a
# plane and laid on the globe near 46.5 N 11.3 E. With REPEATS, the curves and the climbs come
# round that many times (300 make a 1020 km track, winding round within a few kilometres).
# Usage: example_track.py FILE.gpx [REPEATS]
import math
import sys

LAT, LON, EARTH = 46.5, 11.3, 6371000.0
SPACING = 5.0


def drawn(repeats):
    """Points (east, north, height) along straights and arcs; a positive radius turns right."""
    east = north = 0.0
    heading, height, grade = math.radians(40), 220.0, 0.0
    points = [(east, north, height)]
    pattern = [(600, 0, 0), (900, 700, 0), (300, 0, 8), (700, -333, 8), (900, 0, 3)]
    for length, radius, climb in pattern * repeats:
        grade = climb / 1000 if repeats == 1 else 0.0
        for _ in range(round(length / SPACING)):
            turn = SPACING / radius if radius else 0.0
            east += math.sin(heading + turn / 2) * SPACING
            north += math.cos(heading + turn / 2) * SPACING
            heading += turn
            height += grade * SPACING
            points.append((east, north, height))
    return points


def on_globe(east, north):
    lat = LAT + math.degrees(north / EARTH)
    return lat, LON + math.degrees(east / (EARTH * math.cos(math.radians(LAT))))


def gpx(repeats):
    points = drawn(repeats)
    places = [("Valle", 40), ("Győr", 340), ("Monte", 670)]  # by point index, 5 m apart
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<gpx version="1.1" creator="example_track.py" xmlns="http://www.topografix.com/GPX/1/1">']
    for name, k in places:
        lat, lon = on_globe(points[k][0], points[k][1])
        lines.append('<wpt lat="%.8f" lon="%.8f"><name>%s</name></wpt>' % (lat, lon, name))
    lines.append("<trk><name>Valle</name><trkseg>")
    for east, north, height in points:
        lat, lon = on_globe(east, north)
        lines.append('<trkpt lat="%.8f" lon="%.8f"><ele>%.2f</ele></trkpt>' % (lat, lon, height))
    lines += ["</trkseg></trk>", "</gpx>", ""]
    return "\n".join(lines)


if __name__ == "__main__":
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write(gpx(int(sys.argv[2]) if len(sys.argv) > 2 else 1))
