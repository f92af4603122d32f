// What the browser benchmarks report of their samples.

// The middle of the samples, or the mean of the two middle ones.
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// The median and, in brackets, the smallest and largest sample, each as format writes it.
export function spread(values, format = (value) => value.toFixed(0)) {
  return `${format(median(values))} (${format(Math.min(...values))}-${format(Math.max(...values))})`;
}
